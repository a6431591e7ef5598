#include "registry/journal.h"

namespace mf::registry {

Outcome Journal::Change(Hive hive, std::wstring_view key, std::wstring_view name,
                        const EarlierValues::Change& change, auto&& apply) noexcept {
  try {
    const auto kept = kept_.Keep(target(), hive, key, name, &change);
    if (kept.kept == EarlierValues::Kept::Failed) return kept.outcome;
    if (kept.kept == EarlierValues::Kept::Now && listener_ != nullptr) {
      const Outcome told = listener_->Keeping(kept_.all().back());
      if (!told.ok()) {
        kept_.DropLast();  // not changed: it needs no undo
        return told;
      }
    }
    const Outcome outcome = apply();
    // A refused change leaves the value as it was: it needs no undo. (What the listener
    // recorded of it stays, and would put back what is there.)
    if (kept.kept == EarlierValues::Kept::Now && !outcome.ok()) kept_.DropLast();
    return outcome;
  } catch (...) {
    // Keeping the earlier state ran out of memory: the change is not made.
    return {error::kNotEnoughMemory};
  }
}

Outcome Journal::SetValue(Hive hive, std::wstring_view key, std::wstring_view name, ValueType type,
                          const std::uint8_t* data, std::size_t size) noexcept {
  const EarlierValues::Change change{false, static_cast<std::uint32_t>(type), {data, size}};
  return Change(hive, key, name, change,
                [&] { return target().SetValue(hive, key, name, type, data, size); });
}

Outcome Journal::DeleteValue(Hive hive, std::wstring_view key, std::wstring_view name) noexcept {
  const EarlierValues::Change change{true, 0, {}};
  return Change(hive, key, name, change, [&] { return target().DeleteValue(hive, key, name); });
}

const EarlierValue* Journal::EarlierOf(Hive hive, std::wstring_view key,
                                       std::wstring_view name) const {
  return kept_.Find(hive, key, name);
}

Journal::UndoResult Journal::Undo() noexcept {
  UndoResult result;
  try {
    result.failures = kept_.RestoreAll(target());
  } catch (...) {
    // Listing a failure ran out of memory; what was restored stays restored.
  }
  result.restored = kept_.all().size() - result.failures.size();
  return result;
}

}  // namespace mf::registry
