// Every page loaded over odd data in the real registry, at the real paths, as far as the
// registry keeps such data. The values are written as raw bytes with RegSetValueExW; what
// the registry gives back is what the loaders see. Every value and key the test seeds or
// the loaders create is put back as it was at the end.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>

#include "bad_data_checks.h"
#include "base/ascii_case.h"
#include "registry/value_text.h"
#include "registry/win32_store.h"

namespace mf::test {
namespace {

constexpr REGSAM kView = KEY_WOW64_64KEY;

HKEY RootOf(registry::Hive hive) {
  switch (hive) {
    case registry::Hive::ClassesRoot:
      return HKEY_CLASSES_ROOT;
    case registry::Hive::CurrentUser:
      return HKEY_CURRENT_USER;
    case registry::Hive::LocalMachine:
      return HKEY_LOCAL_MACHINE;
    case registry::Hive::Users:
      return HKEY_USERS;
  }
  return nullptr;
}

class Key {
 public:
  Key() = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  HKEY* out() { return &key_; }
  [[nodiscard]] HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

bool KeyExists(registry::Hive hive, const std::wstring& key) {
  Key k;
  return RegOpenKeyExW(RootOf(hive), key.c_str(), 0, KEY_READ | kView, k.out()) == ERROR_SUCCESS;
}

class Win32Seeder final : public Seeder {
 public:
  registry::Store& store() override { return store_; }

  void Put(const registry::ValuePath& at, const registry::RawValue& value) override {
    Key k;
    const LONG created = RegCreateKeyExW(RootOf(at.hive), at.key.c_str(), 0, nullptr, 0,
                                         KEY_SET_VALUE | kView, nullptr, k.out(), nullptr);
    // A key name longer than the registry allows (255 characters) cannot exist: the
    // loaders find nothing there, as they would on Windows.
    if (created == ERROR_INVALID_PARAMETER && LongestName(at.key) > 255) {
      unheld_.insert(base::FoldedAscii(PathText(at)));
      return;
    }
    ASSERT_EQ(created, ERROR_SUCCESS) << ::testing::PrintToString(PathText(at));
    ASSERT_EQ(RegSetValueExW(k.get(), at.value.c_str(), 0, value.type,
                             value.data.empty() ? nullptr : value.data.data(),
                             static_cast<DWORD>(value.data.size())),
              ERROR_SUCCESS)
        << ::testing::PrintToString(PathText(at));
  }

  void Remove(const registry::ValuePath& at) override {
    Key k;
    if (RegOpenKeyExW(RootOf(at.hive), at.key.c_str(), 0, KEY_SET_VALUE | kView, k.out()) ==
        ERROR_SUCCESS) {
      RegDeleteValueW(k.get(), at.value.c_str());
    }
  }

  std::optional<registry::RawValue> Get(const registry::ValuePath& at) override {
    Key k;
    if (RegOpenKeyExW(RootOf(at.hive), at.key.c_str(), 0, KEY_QUERY_VALUE | kView, k.out()) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(k.get(), at.value.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    registry::RawValue out{type, std::vector<std::uint8_t>(size)};
    if (RegQueryValueExW(k.get(), at.value.c_str(), nullptr, &type, out.data.data(), &size) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    out.data.resize(size);
    return out;
  }

  // The paths whose keys the registry could not hold.
  [[nodiscard]] const std::set<std::wstring>& unheld() const { return unheld_; }

 private:
  static std::size_t LongestName(const std::wstring& key) {
    std::size_t longest = 0;
    std::size_t start = 0;
    while (start <= key.size()) {
      const auto cut = std::min(key.find(L'\\', start), key.size());
      longest = std::max(longest, cut - start);
      start = cut + 1;
    }
    return longest;
  }

  registry::Win32Store store_;
  std::set<std::wstring> unheld_;
};

bool Same(const std::optional<registry::RawValue>& a, const registry::RawValue& b) {
  return a && a->type == b.type && a->data == b.data;
}

// Every key a path passes through, from the hive down: "A", "A\B", "A\B\C".
std::vector<std::wstring> KeyAndParents(const std::wstring& key) {
  std::vector<std::wstring> out;
  for (std::size_t cut = key.find(L'\\'); cut != std::wstring::npos;
       cut = key.find(L'\\', cut + 1)) {
    out.push_back(key.substr(0, cut));
  }
  if (!key.empty()) out.push_back(key);
  return out;
}

// Takes note of the values at `paths` and of which of their keys, and of the keys the
// loaders create, are missing; puts all of it back on destruction.
class PutBack {
 public:
  PutBack(Win32Seeder& seeder, const Paths& paths) : seeder_(seeder), paths_(paths) {
    std::vector<std::pair<registry::Hive, std::wstring>> keys;
    for (const auto& [folded, at] : paths) {
      saved_[folded] = seeder.Get(at);
      keys.emplace_back(at.hive, at.key);
    }
    // The keys the loaders create, as they ask for them over an empty store.
    registry::MemoryStore empty;
    for (const auto& line : LoadEveryPage(empty, Before::AsBuilt).changes) {
      if (line.rfind(L"create ", 0) != 0) continue;
      if (auto parsed = registry::ParseRegistryPath(line.substr(7) + L"\\")) {
        keys.emplace_back(parsed->hive, parsed->key);
      }
    }
    for (const auto& [hive, key] : keys) {
      for (const auto& k : KeyAndParents(key)) {
        if (!KeyExists(hive, k)) missing_.insert({hive, base::FoldedAscii(k)});
      }
    }
  }
  PutBack(const PutBack&) = delete;
  PutBack& operator=(const PutBack&) = delete;

  ~PutBack() { Restore(); }

  void Restore() {
    if (restored_) return;
    restored_ = true;
    for (const auto& [folded, at] : paths_) {
      if (const auto& before = saved_[folded]) {
        seeder_.Put(at, *before);
      } else {
        seeder_.Remove(at);
      }
    }
    // Deepest first, so that each key is empty of the keys below it when it goes.
    std::vector<std::pair<registry::Hive, std::wstring>> keys(missing_.begin(), missing_.end());
    std::sort(keys.begin(), keys.end(),
              [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
    for (const auto& [hive, key] : keys) RegDeleteKeyExW(RootOf(hive), key.c_str(), kView, 0);
  }

  // The values that differ from what they were before the test.
  [[nodiscard]] std::size_t ValuesChanged() {
    std::size_t n = 0;
    for (const auto& [folded, at] : paths_) {
      const auto now = seeder_.Get(at);
      const auto& before = saved_[folded];
      n += (now.has_value() != before.has_value() || (now && !Same(now, *before))) ? 1 : 0;
    }
    return n;
  }
  // The keys that were missing and that the registry still holds.
  [[nodiscard]] std::size_t MissingKeysNowPresent() const {
    std::size_t n = 0;
    for (const auto& [hive, key] : missing_) n += KeyExists(hive, key) ? 1 : 0;
    return n;
  }

 private:
  Win32Seeder& seeder_;
  const Paths& paths_;
  std::map<std::wstring, std::optional<registry::RawValue>> saved_;
  std::set<std::pair<registry::Hive, std::wstring>> missing_;
  bool restored_ = false;
};

class BadRegistryDataWin32 : public ::testing::TestWithParam<OddValue> {};

TEST_P(BadRegistryDataWin32, EveryPageReadsItLikeItsTextFormAndWritesOnlyWhatTheRulesRequire) {
  const OddValue& odd = GetParam();
  const Paths paths = PathsTheLoadersRead(odd.value);
  Win32Seeder seeder;
  PutBack put_back(seeder, paths);

  // What the registry keeps of this kind: the value comes back byte for byte, or it
  // comes back changed but with the same text, which is all the loaders look at.
  const auto& probe = paths.begin()->second;
  seeder.Put(probe, odd.value);
  const auto held = seeder.Get(probe);
  ASSERT_TRUE(held.has_value());
  const bool exact = Same(held, odd.value);
  std::cout << "[ registry ] " << odd.name << ": "
            << (exact ? "kept byte for byte"
                      : "changed: type " + std::to_string(held->type) + ", " +
                            std::to_string(held->data.size()) + " bytes for " +
                            std::to_string(odd.value.data.size()))
            << "\n";
  RecordProperty("kept_byte_for_byte", exact ? "yes" : "no");
  ASSERT_EQ(registry::ValueText(*held), registry::ValueText(odd.value));

  ExpectLoadsLikeItsTextForm(seeder, odd, paths);
  if (!seeder.unheld().empty()) {
    std::cout << "[ registry ] " << odd.name << ": " << seeder.unheld().size()
              << " path(s) under a key name longer than 255 characters cannot be held\n";
  }

  put_back.Restore();
  EXPECT_EQ(put_back.ValuesChanged(), 0u);
  EXPECT_EQ(put_back.MissingKeysNowPresent(), 0u);
}

INSTANTIATE_TEST_SUITE_P(RealRegistry, BadRegistryDataWin32, ::testing::ValuesIn(OddValues()),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace mf::test
