// The console program's Win32 side under Wine: the rights check opens real keys and writes
// nothing, the string table and version come from the program's own resources exactly as the
// native reader reads the resource script, and text to a file is UTF-8 with CR LF.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/win32_console.h"
#include "cli/win32_environment.h"
#include "registry/win32_store.h"
#include "support/deny_acl.h"
#include "support/string_table.h"
#include "support/test_stores.h"

namespace mf::test {
namespace {

bool KeyExists(const std::wstring& key) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &h) != 0) {
    return false;
  }
  RegCloseKey(h);
  return true;
}

TEST(Win32Rights, AKeyOrItsNearestParentIsOpenedForWhatAChangeNeeds) {
  auto store = MakeStore(Backend::Win32);  // empties the scratch tree
  const std::wstring base = kScratchKey;
  ASSERT_TRUE(store->CreateKey(registry::Hive::CurrentUser, base + L"\\Open").ok());
  ASSERT_TRUE(store->CreateKey(registry::Hive::CurrentUser, base + L"\\Locked").ok());
  DenyValueChanges lock(HKEY_CURRENT_USER, base + L"\\Locked");
  ASSERT_TRUE(lock.active());

  struct Case {
    std::wstring key;
    bool writable;
  };
  // Checked by opening the keys on their own, and as the console program checks them: through
  // its store that keeps keys open, after reading each key in order to change it.
  registry::Win32Store kept(registry::Win32Store::Keys::KeepOpen);
  kept.OpenKeysToChange();
  cli::Win32Environment through_kept(kept);
  for (const Case& c : std::vector<Case>{
           {base + L"\\Open", true},
           {base + L"\\Open\\Missing\\Deeper", true},  // created under a parent that allows it
           {base + L"\\Locked", false},                // KEY_SET_VALUE denied
           {base + L"\\Locked\\Missing", false},       // KEY_CREATE_SUB_KEY denied
       }) {
    const std::string name(c.key.begin(), c.key.end());
    registry::RawValue out;
    const registry::Outcome read = kept.QueryValue(registry::Hive::CurrentUser, c.key, L"v", out);
    EXPECT_TRUE(read.error == registry::error::kNotFound) << name << " " << read.error;
    for (const registry::Outcome o :
         {cli::CheckKeyWritable(registry::Hive::CurrentUser, c.key),
          through_kept.CheckWritable(registry::Hive::CurrentUser, c.key)}) {
      EXPECT_EQ(o.ok(), c.writable) << name << " " << o.error;
      if (!c.writable) {
        EXPECT_TRUE(o.access_denied()) << name;
      }
    }
  }
  // The kept store still reads and changes what may be changed, and refuses the rest.
  const std::uint8_t one[4] = {1, 0, 0, 0};
  EXPECT_TRUE(kept.SetValue(registry::Hive::CurrentUser, base + L"\\Open", L"v",
                            registry::ValueType::Dword, one, sizeof one)
                  .ok());
  EXPECT_TRUE(kept.SetValue(registry::Hive::CurrentUser, base + L"\\Locked", L"v",
                            registry::ValueType::Dword, one, sizeof one)
                  .access_denied());
  // Nothing was created on the way.
  EXPECT_FALSE(KeyExists(base + L"\\Open\\Missing"));
  EXPECT_FALSE(KeyExists(base + L"\\Locked\\Missing"));
}

TEST(Win32Resources, StringsAndVersionAreTheResourceScripts) {
  std::ifstream file(MF_TEST_STRINGS_RC, std::ios::binary);
  ASSERT_TRUE(file) << MF_TEST_STRINGS_RC;
  std::stringstream text;
  text << file.rdbuf();
  // The ids the script defines, then its string table (the reader takes no other resource).
  const std::string script = text.str();
  const auto names = explain::ParseIdHeader(script);
  ASSERT_TRUE(names) << names.error().message;
  const std::size_t table_at = script.find("\nSTRINGTABLE");
  ASSERT_NE(table_at, std::string::npos);
  const auto strings = explain::ParseStringTable(std::string_view(script).substr(table_at), *names);
  ASSERT_TRUE(strings) << strings.error().line << ": " << strings.error().message;
  ASSERT_EQ(strings->size(), 4u);
  for (const auto& [id, expected] : *strings) {
    const auto loaded = cli::ResourceString(id);
    ASSERT_TRUE(loaded.has_value()) << id;
    EXPECT_EQ(*loaded, expected) << id;
  }
  EXPECT_EQ(cli::ResourceString(4101).value_or(L""),
            L"Gets rid of the \"Shut Down\" item.\nFor every user of the machine.");
  for (const int missing : {0, 2, 16, 18, 4100, 4103, 60000}) {
    EXPECT_FALSE(cli::ResourceString(missing).has_value()) << missing;
  }
  EXPECT_EQ(cli::ResourceVersion(), L"9.8.7.6");
}

TEST(Win32Console, TextToAFileIsUtf8WithCrLf) {
  wchar_t folder[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
  const std::wstring path = std::wstring(folder) + L"mf-console-test.txt";
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, file);
  cli::Win32Console().Out(L"a\n\u00fc\u65e5\U0001F600\n");
  SetStdHandle(STD_OUTPUT_HANDLE, saved);
  CloseHandle(file);

  std::string bytes(64, '\0');
  const HANDLE read = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(read, INVALID_HANDLE_VALUE);
  DWORD got = 0;
  ReadFile(read, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(read);
  bytes.resize(got);
  EXPECT_EQ(bytes, "a\r\n\xC3\xBC\xE6\x97\xA5\xF0\x9F\x98\x80\r\n");
  DeleteFileW(path.c_str());
}

}  // namespace
}  // namespace mf::test
