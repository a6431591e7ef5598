// The journal of a run: a store that passes every change on to the real one and keeps, at
// the first change of each value, what the value held before (its type and bytes, or
// absent), so that the run's changes can be undone and backed up. Everything the program
// writes goes through it; pages have nothing to remember.
//
// A change that would leave a value exactly as it is is passed on but not kept. A value
// whose earlier state cannot be read (the read is refused, or the value is too large) is
// not changed: the write is refused with the read's answer, since it could not be undone.
// Keys the program creates are not kept, and an undo leaves them: other programs may have
// put values in them since.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "registry/earlier_values.h"
#include "registry/forwarding_store.h"

namespace mf::registry {

// Told each time the journal keeps a value it had not kept before, with what the value holds,
// before the value's first change is made: the run's backup is complete before any change.
// A refusal stops that change: it is not made, and the journal answers it with the outcome.
class JournalListener {
 public:
  virtual ~JournalListener() = default;
  virtual Outcome Keeping(const EarlierValue& earlier) noexcept = 0;
};

class Journal final : public ForwardingStore {
 public:
  using ForwardingStore::ForwardingStore;

  void SetListener(JournalListener* listener) noexcept { listener_ = listener; }

  Outcome SetValue(Hive hive, std::wstring_view key, std::wstring_view name, ValueType type,
                   const std::uint8_t* data, std::size_t size) noexcept override;
  Outcome DeleteValue(Hive hive, std::wstring_view key, std::wstring_view name) noexcept override;

  // Forgets every value kept: a new run begins, whose first change of each value is kept
  // anew.
  void Forget() noexcept { kept_ = {}; }

  // Every value this run changed, with what it held before, in the order of first change.
  [[nodiscard]] std::span<const EarlierValue> touched() const noexcept { return kept_.all(); }
  // What one value held before this run first changed it, or null when it has not.
  [[nodiscard]] const EarlierValue* EarlierOf(Hive hive, std::wstring_view key,
                                              std::wstring_view name) const;

  struct UndoResult {
    std::size_t restored = 0;
    std::vector<RestoreFailure> failures;  // what could not be put back
  };
  // Puts back every value this run changed, newest first: restores those that existed,
  // deletes those that were absent. A refusal does not stop the others. What the journal
  // keeps stays, so a later change and undo go back to the same earlier state.
  [[nodiscard]] UndoResult Undo() noexcept;

 private:
  Outcome Change(Hive hive, std::wstring_view key, std::wstring_view name,
                 const EarlierValues::Change& change, auto&& apply) noexcept;

  EarlierValues kept_;
  JournalListener* listener_ = nullptr;
};

}  // namespace mf::registry
