// Loading every page over registry data chosen by the test, and recording what the
// loaders read and change.
//
// The paths a test seeds come from the loaders themselves: every value a page's Load()
// asks the store for is recorded, so no catalogue is copied here. A loader may read a path
// built from another value (the DHCP box reads under the adapter's service name), so the
// paths are gathered again over seeded data until no new one appears.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "registry/memory_store.h"
#include "registry/recording_store.h"
#include "registry/registry_path.h"
#include "registry/store.h"

namespace mf::test {

// "HKEY_LOCAL_MACHINE\key\name" for a value, "HKEY_LOCAL_MACHINE\key" for a key.
std::wstring PathText(registry::Hive hive, std::wstring_view key);
std::wstring PathText(const registry::ValuePath& p);

// Values by their path text with ASCII letters folded (base::FoldedAscii): the registry
// ignores their case.
using Paths = std::map<std::wstring, registry::ValuePath>;

// Lines for changes, in the form the sweeps compare: "create <key>",
// "set <value> type=N <bytes>", "delete <value>".
std::wstring CreateLine(registry::Hive hive, std::wstring_view key);
std::wstring SetLine(const registry::ValuePath& at, std::uint32_t type, const std::uint8_t* data,
                     std::size_t size);
std::wstring DeleteLine(const registry::ValuePath& at);

// Every change among the recorded calls, as a line, in order, whether or not the store
// took it.
std::vector<std::wstring> ChangeLines(const std::vector<registry::RecordedOp>& ops);
// Every value read among the recorded calls, by folded path, in the spelling first seen.
Paths ReadPaths(const std::vector<registry::RecordedOp>& ops);

enum class Before {
  AsBuilt,     // the pages as they are made: the first showing
  AllChecked,  // every check box and list mark set first, its writes sent elsewhere
};

struct SweepResult {
  Paths queried;
  std::vector<std::wstring> changes;  // made by the loaders only
};

// Makes every page over `data`, prepares them as `before` says, then calls Load() on each
// page in turn. An exception from a loader is not caught: it fails the test.
SweepResult LoadEveryPage(registry::Store& data, Before before);

// How a seeded value is put into a store: the tests' in-memory store, or the real registry.
class Seeder {
 public:
  virtual ~Seeder() = default;
  [[nodiscard]] virtual registry::Store& store() = 0;
  virtual void Put(const registry::ValuePath& at, const registry::RawValue& value) = 0;
  virtual void Remove(const registry::ValuePath& at) = 0;
  [[nodiscard]] virtual std::optional<registry::RawValue> Get(const registry::ValuePath& at) = 0;
  // The changes the store itself saw since the last call, where it keeps such a record
  // (as the lines ChangeLines makes); nothing where it keeps none.
  [[nodiscard]] virtual std::optional<std::vector<std::wstring>> TakeJournal() { return {}; }
};

class MemorySeeder final : public Seeder {
 public:
  registry::Store& store() override { return store_; }
  void Put(const registry::ValuePath& at, const registry::RawValue& value) override;
  void Remove(const registry::ValuePath& at) override;
  std::optional<registry::RawValue> Get(const registry::ValuePath& at) override;
  std::optional<std::vector<std::wstring>> TakeJournal() override;

 private:
  registry::MemoryStore store_;
};

// The value paths the loaders read when every value they read holds `value` (nothing, for
// nullopt), gathered in the in-memory store until no new path appears.
Paths PathsTheLoadersRead(const std::optional<registry::RawValue>& value);

// Seeds each path with `value`, or removes it for nullopt.
void SeedAll(Seeder& seeder, const Paths& paths, const std::optional<registry::RawValue>& value);

}  // namespace mf::test
