// A store that remembers, for the few milliseconds of one run that changes settings, what
// each value read or written through it holds: the run's plan, its all-or-nothing group and
// its journal each read a value before changing it, and between them they then make one read
// of the registry, not three. A change another program makes to the same value during the
// run is not seen, as it would not be between any two reads of a run.
#pragma once

#include <unordered_map>
#include <string>

#include "registry/forwarding_store.h"

namespace mf::cli {

class RunCache final : public registry::ForwardingStore {
 public:
  using ForwardingStore::ForwardingStore;

  registry::Outcome SetValue(registry::Hive hive, std::wstring_view key, std::wstring_view name,
                             registry::ValueType type, const std::uint8_t* data,
                             std::size_t size) noexcept override;
  // A value read before is answered from memory: its bytes, or not found. Other failures are
  // not kept, and the next read asks again.
  registry::Outcome QueryValue(registry::Hive hive, std::wstring_view key, std::wstring_view name,
                               registry::RawValue& out) noexcept override;
  registry::Outcome DeleteValue(registry::Hive hive, std::wstring_view key,
                                std::wstring_view name) noexcept override;

 private:
  struct Known {
    bool present = false;
    registry::RawValue value;
  };

  std::unordered_map<std::wstring, Known> known_;  // by hive, folded key and folded name
};

}  // namespace mf::cli
