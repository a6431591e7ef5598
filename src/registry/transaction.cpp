#include "registry/transaction.h"

namespace mf::registry {

Outcome Transaction::Keep(Hive hive, std::wstring_view key, std::wstring_view name) noexcept {
  try {
    const auto kept = kept_.Keep(target_, hive, key, name);
    return kept.kept == EarlierValues::Kept::Failed ? kept.outcome : Outcome{};
  } catch (...) {
    return {error::kNotEnoughMemory};
  }
}

Outcome Transaction::CreateKey(Hive hive, std::wstring_view key) noexcept {
  return target_.CreateKey(hive, key);
}

Outcome Transaction::SetValue(Hive hive, std::wstring_view key, std::wstring_view name,
                              ValueType type, const std::uint8_t* data, std::size_t size) noexcept {
  if (const Outcome kept = Keep(hive, key, name); !kept.ok()) return kept;
  return target_.SetValue(hive, key, name, type, data, size);
}

Outcome Transaction::QueryValue(Hive hive, std::wstring_view key, std::wstring_view name,
                                RawValue& out) noexcept {
  return target_.QueryValue(hive, key, name, out);
}

Outcome Transaction::DeleteValue(Hive hive, std::wstring_view key,
                                 std::wstring_view name) noexcept {
  if (const Outcome kept = Keep(hive, key, name); !kept.ok()) return kept;
  return target_.DeleteValue(hive, key, name);
}

std::vector<RestoreFailure> Transaction::Rollback() noexcept {
  std::vector<RestoreFailure> failures;
  try {
    failures = kept_.RestoreAll(target_);
  } catch (...) {
    // Listing a failure ran out of memory; what was restored stays restored.
  }
  kept_ = {};
  return failures;
}

}  // namespace mf::registry
