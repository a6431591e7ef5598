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
#include "registry/registry_path.h"
#include "registry/store.h"

namespace mf::test {

// "HKEY_LOCAL_MACHINE\key\name" for a value, "HKEY_LOCAL_MACHINE\key" for a key.
std::wstring PathText(registry::Hive hive, std::wstring_view key);
std::wstring PathText(const registry::ValuePath& p);
// The same path in any letter case gives the same text: the registry ignores case.
std::wstring Folded(std::wstring_view text);

// Passes every call on to a target store, which can be changed, and records it.
// Changes are recorded as they are asked for, whether or not the target takes them.
class RecordingStore final : public registry::Store {
 public:
  // Forms of the lines in changes().
  static std::wstring CreateLine(registry::Hive hive, std::wstring_view key);
  static std::wstring SetLine(const registry::ValuePath& at, std::uint32_t type,
                              const std::uint8_t* data, std::size_t size);
  static std::wstring DeleteLine(const registry::ValuePath& at);

  explicit RecordingStore(registry::Store& target) : target_(&target) {}
  void Retarget(registry::Store& target) { target_ = &target; }
  void Forget() {
    queried_.clear();
    changes_.clear();
  }

  registry::Outcome CreateKey(registry::Hive hive, std::wstring_view key) noexcept override;
  registry::Outcome SetValue(registry::Hive hive, std::wstring_view key, std::wstring_view name,
                             registry::ValueType type, const std::uint8_t* data,
                             std::size_t size) noexcept override;
  registry::Outcome QueryValue(registry::Hive hive, std::wstring_view key, std::wstring_view name,
                               registry::RawValue& out) noexcept override;
  registry::Outcome DeleteValue(registry::Hive hive, std::wstring_view key,
                                std::wstring_view name) noexcept override;

  // Every value read, by folded path, in the spelling first seen.
  [[nodiscard]] const std::map<std::wstring, registry::ValuePath>& queried() const {
    return queried_;
  }
  // Every change asked for, in order: "create <key>", "set <value> type=N <bytes>",
  // "delete <value>".
  [[nodiscard]] const std::vector<std::wstring>& changes() const { return changes_; }

 private:
  registry::Store* target_;
  std::map<std::wstring, registry::ValuePath> queried_;
  std::vector<std::wstring> changes_;
};

enum class Before {
  AsBuilt,     // the pages as they are made: the first showing
  AllChecked,  // every check box and list mark set first, its writes sent elsewhere
};

struct SweepResult {
  std::map<std::wstring, registry::ValuePath> queried;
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
  // ("create", "set" or "delete" and the path, as RecordingStore writes them); nothing where
  // it keeps none.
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

using Paths = std::map<std::wstring, registry::ValuePath>;

// The value paths the loaders read when every value they read holds `value` (nothing, for
// nullopt), gathered in the in-memory store until no new path appears.
Paths PathsTheLoadersRead(const std::optional<registry::RawValue>& value);

// Seeds each path with `value`, or removes it for nullopt.
void SeedAll(Seeder& seeder, const Paths& paths, const std::optional<registry::RawValue>& value);

}  // namespace mf::test
