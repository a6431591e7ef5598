// A group of changes that take effect together or not at all, across as many values and
// settings as the caller likes: a store that passes changes on and keeps what each value
// held before the group first changed it, so that the group can be put back.
//
// The caller reads the earlier state of every value first (Keep), so that one that cannot
// be read stops the group before anything is written; a value first changed without
// that is kept at its first change, and one that cannot be read then is refused. On the
// first refusal the caller stops and calls Rollback.
#pragma once

#include <span>
#include <vector>

#include "registry/earlier_values.h"
#include "registry/forwarding_store.h"

namespace mf::registry {

class Transaction final : public ForwardingStore {
 public:
  using ForwardingStore::ForwardingStore;

  // Reads and keeps what the value holds now; not found counts as absent. Any other
  // failure is returned and nothing is kept.
  [[nodiscard]] Outcome Keep(Hive hive, std::wstring_view key, std::wstring_view name) noexcept;

  Outcome SetValue(Hive hive, std::wstring_view key, std::wstring_view name, ValueType type,
                   const std::uint8_t* data, std::size_t size) noexcept override;
  Outcome DeleteValue(Hive hive, std::wstring_view key, std::wstring_view name) noexcept override;

  // Puts every value the group changed back as it was, newest first, and forgets what it
  // kept. A refusal does not stop the others; the result lists what could not be put back.
  [[nodiscard]] std::vector<RestoreFailure> Rollback() noexcept;

  [[nodiscard]] std::span<const EarlierValue> kept() const noexcept { return kept_.all(); }

 private:
  void MarkChanged(Hive hive, std::wstring_view key, std::wstring_view name);

  EarlierValues kept_;
  std::vector<bool> changed_;  // by the index of the kept value
};

}  // namespace mf::registry
