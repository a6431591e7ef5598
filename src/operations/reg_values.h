// Registry values as a .reg file: a list of values, each present with its type and bytes or
// absent, written as key blocks in the order in which their keys first come.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/reg_file.h"
#include "registry/registry_path.h"
#include "registry/store.h"

namespace mf::operations {

struct ValueState {
  registry::ValuePath path;
  std::optional<registry::RawValue> value;  // nothing: absent, written "name"=-
};

// One key block per key (keys compared without regard to case, as the registry does).
[[nodiscard]] formats::RegFile ToRegFile(std::span<const ValueState> values);

// The same key and value name, without regard to case.
[[nodiscard]] bool SameValue(const registry::ValuePath& a, const registry::ValuePath& b) noexcept;

// A key and a value name folded into one text: equal for two paths exactly when SameValue
// holds, so that a hash set finds a value seen before in one look-up.
[[nodiscard]] std::wstring FoldedPath(const registry::ValuePath& path);
// The same for a key alone.
[[nodiscard]] std::wstring FoldedKey(registry::Hive hive, std::wstring_view key);

}  // namespace mf::operations
