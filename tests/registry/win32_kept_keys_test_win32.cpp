// A store that keeps its keys open, in the real registry: what another program does to a key
// meanwhile, and more keys than it keeps.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "registry/win32_store.h"
#include "support/test_stores.h"

namespace mf {
namespace {

using registry::Hive;
using registry::ValueType;
using registry::Win32Store;

const std::wstring kKey = std::wstring(test::kScratchKey) + L"\\Kept";

registry::Outcome PutDword(Win32Store& store, const std::wstring& key, const wchar_t* name,
                           DWORD n) {
  return store.SetValue(Hive::CurrentUser, key, name, ValueType::Dword,
                        reinterpret_cast<const std::uint8_t*>(&n), sizeof n);
}

// What another program sees: read straight from the registry.
bool Present(const std::wstring& key, const wchar_t* name) {
  HKEY open = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &open) !=
      ERROR_SUCCESS) {
    return false;
  }
  const bool present =
      RegQueryValueExW(open, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(open);
  return present;
}

TEST(Win32KeptKeys, AKeyAnotherProgramDeletesIsOpenedAfresh) {
  RegDeleteTreeW(HKEY_CURRENT_USER, test::kScratchKey);
  Win32Store store(Win32Store::Keys::KeepOpen);
  ASSERT_TRUE(PutDword(store, kKey, L"a", 1).ok());
  registry::RawValue out;
  ASSERT_TRUE(store.QueryValue(Hive::CurrentUser, kKey, L"a", out).ok());

  ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, kKey.c_str()), ERROR_SUCCESS);
  EXPECT_EQ(store.QueryValue(Hive::CurrentUser, kKey, L"a", out).error, registry::error::kNotFound);
  EXPECT_EQ(store.DeleteValue(Hive::CurrentUser, kKey, L"a").error, registry::error::kNotFound);
  // The write makes the key again, where other programs see it.
  ASSERT_TRUE(PutDword(store, kKey, L"b", 2).ok());
  EXPECT_TRUE(Present(kKey, L"b"));
  ASSERT_TRUE(store.QueryValue(Hive::CurrentUser, kKey, L"b", out).ok());
  EXPECT_EQ(out.data.at(0), 2);
  ASSERT_TRUE(store.DeleteValue(Hive::CurrentUser, kKey, L"b").ok());
  EXPECT_FALSE(Present(kKey, L"b"));
}

TEST(Win32KeptKeys, MoreKeysThanItKeepsStillReadAndWrite) {
  RegDeleteTreeW(HKEY_CURRENT_USER, test::kScratchKey);
  Win32Store store(Win32Store::Keys::KeepOpen);
  constexpr int kKeys = 300;
  for (int i = 0; i < kKeys; ++i) {
    ASSERT_TRUE(PutDword(store, kKey + L"\\" + std::to_wstring(i), L"n", i).ok()) << i;
  }
  // Each key read twice, the second time in other letters: the same key, and its kept handle.
  for (const wchar_t* kept : {L"\\Kept\\", L"\\KEPT\\"}) {
    for (int i = 0; i < kKeys; ++i) {
      const std::wstring key = test::kScratchKey + std::wstring(kept) + std::to_wstring(i);
      registry::RawValue out;
      ASSERT_TRUE(store.QueryValue(Hive::CurrentUser, key, L"N", out).ok()) << i;
      EXPECT_EQ(out.data.at(0), static_cast<std::uint8_t>(i)) << i;
    }
  }
  RegDeleteTreeW(HKEY_CURRENT_USER, test::kScratchKey);
}

}  // namespace
}  // namespace mf
