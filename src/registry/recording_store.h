// A store that passes every call on to a target store and keeps a list of each call in
// order, with what the target answered. The target can be changed between calls, so a
// caller can send one stretch of work to a scratch store and the next to the real one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "registry/forwarding_store.h"

namespace mf::registry {

struct RecordedOp {
  enum class Kind { CreateKey, SetValue, QueryValue, DeleteValue };
  Kind kind{};
  Hive hive{};
  std::wstring key;
  std::wstring name;               // empty for CreateKey and for a key's default value
  std::uint32_t type = 0;          // SetValue only
  std::vector<std::uint8_t> data;  // SetValue only: the bytes asked to be written
  Outcome outcome;                 // what the target answered
};

class RecordingStore final : public ForwardingStore {
 public:
  using ForwardingStore::ForwardingStore;

  // Later calls go to another target; what was recorded stays.
  using ForwardingStore::Retarget;

  Outcome CreateKey(Hive hive, std::wstring_view key) noexcept override;
  Outcome SetValue(Hive hive, std::wstring_view key, std::wstring_view name, ValueType type,
                   const std::uint8_t* data, std::size_t size) noexcept override;
  Outcome QueryValue(Hive hive, std::wstring_view key, std::wstring_view name,
                     RawValue& out) noexcept override;
  Outcome DeleteValue(Hive hive, std::wstring_view key, std::wstring_view name) noexcept override;

  [[nodiscard]] const std::vector<RecordedOp>& ops() const noexcept { return ops_; }
  void Clear() noexcept { ops_.clear(); }

 private:
  std::vector<RecordedOp> ops_;
};

}  // namespace mf::registry
