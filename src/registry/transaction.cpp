/*
 * SetValue and DeleteValue first keep the value's earlier state through kept_, and forward to the
 * target only if that succeeded. When the target accepts a change, its kept index is marked in
 * changed_. Rollback restores the marked entries newest first and then empties both.
 */
#include "registry/transaction.h"

#include <algorithm>

namespace mf::registry {

Outcome Transaction::Keep(Hive hive, std::wstring_view key, std::wstring_view name) noexcept {
  try {
    const auto kept = kept_.Keep(target(), hive, key, name);
    // Every result but Failed counts as success, absent included; an allocation failure while
    // keeping becomes kNotEnoughMemory.
    return kept.kept == EarlierValues::Kept::Failed ? kept.outcome : Outcome{};
  } catch (...) {
    return {error::kNotEnoughMemory};
  }
}

Outcome Transaction::SetValue(Hive hive, std::wstring_view key, std::wstring_view name,
                              ValueType type, const std::uint8_t* data, std::size_t size) noexcept {
  if (const Outcome kept = Keep(hive, key, name); !kept.ok()) return kept;
  const Outcome outcome = target().SetValue(hive, key, name, type, data, size);
  if (outcome.ok()) MarkChanged(hive, key, name);
  return outcome;
}

Outcome Transaction::DeleteValue(Hive hive, std::wstring_view key,
                                 std::wstring_view name) noexcept {
  if (const Outcome kept = Keep(hive, key, name); !kept.ok()) return kept;
  const Outcome outcome = target().DeleteValue(hive, key, name);
  if (outcome.ok()) MarkChanged(hive, key, name);
  return outcome;
}

void Transaction::MarkChanged(Hive hive, std::wstring_view key, std::wstring_view name) {
  const EarlierValue* kept = kept_.Find(hive, key, name);
  if (kept == nullptr) return;
  // The index is the entry's offset in kept_.all(). changed_ grows lazily with false, so marking
  // index 3 in a one-entry vector resizes it to 4.
  const auto index = static_cast<std::size_t>(kept - kept_.all().data());
  if (changed_.size() <= index) changed_.resize(index + 1, false);
  changed_[index] = true;
}

std::vector<RestoreFailure> Transaction::Rollback() noexcept {
  std::vector<RestoreFailure> failures;
  try {
    const auto all = kept_.all();
    // The bound skips kept entries beyond changed_, which were never marked; counting down
    // restores the newest first.
    for (std::size_t i = std::min(all.size(), changed_.size()); i-- > 0;) {
      if (!changed_[i]) continue;
      const Outcome outcome = Restore(target(), all[i]);
      if (!outcome.ok()) failures.push_back({all[i].path, outcome});
    }
  } catch (...) {
    // Listing a failure ran out of memory; what was restored stays restored.
  }
  // What was kept is forgotten even when some restores failed or memory ran out.
  kept_ = {};
  changed_.clear();
  return failures;
}

}  // namespace mf::registry
