// What values held before a stretch of work first changed them, kept so that the work can
// be taken back: the journal of a run and an all-or-nothing group of changes both keep
// them, and both put them back the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "registry/registry_path.h"
#include "registry/store.h"

namespace mf::registry {

// A value as it was before its first change: its type and bytes, or absent.
struct EarlierValue {
  ValuePath path;  // as the first change spelled it
  bool existed = false;
  RawValue value;
};

// A value that could not be put back, and the registry's answer.
struct RestoreFailure {
  ValuePath path;
  Outcome outcome;
};

class EarlierValues {
 public:
  enum class Kept {
    Now,      // read and kept by this call
    Already,  // kept before
    Same,     // not kept: the value already holds exactly what is to be written
    Failed,   // not kept: its state could not be read (see the outcome)
  };
  struct KeepResult {
    Kept kept = Kept::Failed;
    Outcome outcome;  // why it could not be read, when Failed
  };

  // The change about to be made: a deletion, or a write of this type and these bytes.
  struct Change {
    bool deletes = false;
    std::uint32_t type = 0;
    std::span<const std::uint8_t> data;
  };

  // Keeps what the value holds in `target` unless it is kept already. With a change, a
  // value that the change would leave exactly as it is (same type and bytes, or absent and
  // deleted) is not kept. A missing value is kept as absent; any other failed read keeps
  // nothing.
  KeepResult Keep(Store& target, Hive hive, std::wstring_view key, std::wstring_view name,
                  const Change* change = nullptr);
  // Drops the value kept last (its change did not happen after all).
  void DropLast();

  [[nodiscard]] std::span<const EarlierValue> all() const noexcept { return values_; }
  [[nodiscard]] bool empty() const noexcept { return values_.empty(); }
  [[nodiscard]] const EarlierValue* Find(Hive hive, std::wstring_view key,
                                         std::wstring_view name) const;

  // Puts every kept value back in `target`, newest first: a value that existed is
  // written back with its type and bytes, one that was absent is deleted. A refusal does
  // not stop the others; the result lists what could not be put back.
  [[nodiscard]] std::vector<RestoreFailure> RestoreAll(Store& target) const;

 private:
  std::vector<EarlierValue> values_;                     // in the order of first change
  std::unordered_map<std::wstring, std::size_t> index_;  // by folded hive, key and name
};

// Puts one value back as it was.
[[nodiscard]] Outcome Restore(Store& target, const EarlierValue& earlier) noexcept;

}  // namespace mf::registry
