// A store that makes changes only in its own memory: writes and deletions never reach the
// store below, reads see them over that store's values. The handlers of the window run over
// it unchanged, and what they would do is then listed value by value: for a dry run, for the
// rights check before anything is written, and as the exact list of writes a run then makes.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <optional>
#include <string>
#include <vector>

#include "registry/registry_path.h"
#include "registry/store.h"

namespace mf::cli {

// One value's change: what it holds and what it would hold (nothing: absent).
struct ValueChange {
  registry::ValuePath path;
  std::optional<registry::RawValue> before;
  std::optional<registry::RawValue> after;
};

class PreviewStore final : public registry::Store {
 public:
  explicit PreviewStore(registry::Store& below) noexcept : below_(below) {}

  registry::Outcome CreateKey(registry::Hive hive, std::wstring_view key) noexcept override;
  registry::Outcome SetValue(registry::Hive hive, std::wstring_view key, std::wstring_view name,
                             registry::ValueType type, const std::uint8_t* data,
                             std::size_t size) noexcept override;
  registry::Outcome QueryValue(registry::Hive hive, std::wstring_view key, std::wstring_view name,
                               registry::RawValue& out) noexcept override;
  registry::Outcome DeleteValue(registry::Hive hive, std::wstring_view key,
                                std::wstring_view name) noexcept override;

  // Every value that would end up different from what it holds below, in the order of
  // their first change. A value changed and then changed back is not listed.
  [[nodiscard]] std::vector<ValueChange> Changes() const;
  // Whether any value of the hive was written or deleted, whether or not it ends up changed.
  [[nodiscard]] bool Touched(registry::Hive hive) const noexcept;
  // The first value whose earlier state could not be read, with the store's answer: such a
  // value is not changed, since the change could not be taken back.
  [[nodiscard]] const std::optional<std::pair<registry::ValuePath, registry::Outcome>>& unreadable()
      const noexcept {
    return unreadable_;
  }

 private:
  // The entry of a value, made at its first change; null when its earlier state cannot be
  // read.
  ValueChange* Touch(registry::Hive hive, std::wstring_view key, std::wstring_view name);
  [[nodiscard]] const ValueChange* Find(registry::Hive hive, std::wstring_view key,
                                        std::wstring_view name) const;

  registry::Store& below_;
  std::vector<ValueChange> entries_;                     // in the order of first change
  std::unordered_map<std::wstring, std::size_t> index_;  // by folded hive, key and name
  std::optional<std::pair<registry::ValuePath, registry::Outcome>> unreadable_;
};

}  // namespace mf::cli
