// .reg files against the system's own reg.exe (under Wine, Wine's): a file we write imports to
// exactly the values it holds, and a file reg.exe exports reads to exactly the values stored.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "formats/reg_file.h"
#include "support/reg_exe.h"
#include "registry/value_text.h"
#include "test_text.h"

namespace mf::formats {
namespace {

using registry::RawValue;
using registry::ValueType;
using Bytes = std::vector<std::uint8_t>;
using test::Narrow;

// The key every test writes under, below HKEY_CURRENT_USER; kKeyPath spells the same key with its
// root, as reg.exe takes it on the command line.
constexpr wchar_t kKey[] = L"Software\\MarrowfenTest\\Formats";
const std::wstring kKeyPath = L"HKEY_CURRENT_USER\\Software\\MarrowfenTest\\Formats";

// Stores the enum's numeric value as the raw registry type, so the RawValue compares directly
// against what RegEnumValueW reports.
RawValue Raw(ValueType type, Bytes data) {
  return {static_cast<std::uint32_t>(type), data};
}
RawValue Text(ValueType type, std::wstring_view text) {
  return Raw(type, registry::StringValueBytes(text));
}
// Exactly the given UTF-16 units as little-endian bytes with no byte-order mark, so any NULs
// written into the view, such as a multi-string's terminators, end up in the data.
RawValue Units(ValueType type, std::u16string_view units) {
  return Raw(type, test::Utf16(units, false));
}

class RegExe : public ::testing::Test {
 protected:
  // Clearing the whole MarrowfenTest tree first keeps values left by an earlier run out of the
  // exact size checks below.
  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\MarrowfenTest");
    wchar_t dir[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, dir), 0u);
    // The process id in the name keeps two runs of the test binary that share a temp directory
    // from using the same file.
    file_ = std::wstring(dir) + L"marrowfen-formats-" + std::to_wstring(GetCurrentProcessId()) +
            L".reg";
  }
  void TearDown() override {
    DeleteFileW(file_.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\MarrowfenTest");
  }

  // Returns reg.exe's exit status; both tests require 0.
  static long RunReg(const std::wstring& arguments) { return ::mf::test::RunRegExe(arguments); }

  void Save(const Bytes& bytes) const {
    // Binary mode writes the bytes unchanged, with no newline translation, so reg.exe sees exactly
    // what WriteRegFile produced.
    std::ofstream out(std::filesystem::path(file_), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  Bytes Load() const {
    std::ifstream in(std::filesystem::path(file_), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Every value of the key, by name: what the registry holds, byte for byte.
  static std::map<std::wstring, RawValue> ValuesOf(const wchar_t* key) {
    std::map<std::wstring, RawValue> values;
    HKEY k = nullptr;
    // KEY_WOW64_64KEY matches the /reg:64 passed to reg.exe, so both read the same registry view.
    // A key that cannot be opened gives an empty map, which the count checks then catch.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ | KEY_WOW64_64KEY, &k) != ERROR_SUCCESS) {
      return values;
    }
    // Enumerates by index until RegEnumValueW fails, which ends the loop once the index passes the
    // last value.
    for (DWORD i = 0;; ++i) {
      wchar_t name[16384];
      // 16384 characters covers the longest value name the registry allows. The length is reset on
      // each pass because the call overwrites it with the name's length.
      DWORD name_length = 16384;
      DWORD type = 0;
      DWORD size = 0;
      // Null data here asks only for the type and the size the value needs.
      if (RegEnumValueW(k, i, name, &name_length, nullptr, &type, nullptr, &size) !=
          ERROR_SUCCESS) {
        break;
      }
      RawValue v{type, Bytes(size)};
      DWORD got = size;
      RegQueryValueExW(k, name, nullptr, &type, v.data.data(), &got);
      // Trims the buffer to the byte count the second call reports.
      v.data.resize(got);
      // name_length excludes the terminating NUL, so the default value is stored under the empty
      // name L"".
      values[std::wstring(name, name_length)] = v;
    }
    RegCloseKey(k);
    return values;
  }

  static void Put(const wchar_t* key, const std::wstring& name, const RawValue& v) {
    HKEY k = nullptr;
    // RegCreateKeyExW also creates any missing parent keys, so a nested path like Gone\Deeper can
    // be written in one call.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0,
                              KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(k, name.c_str(), 0, v.type, v.data.data(),
                             static_cast<DWORD>(v.data.size())),
              ERROR_SUCCESS);
    RegCloseKey(k);
  }

  std::wstring file_;
};

// Values that every registry stores as given.
std::vector<RegValue> Sample() {
  // Covers the default value (empty name), quotes and backslashes that need escaping, non-ASCII
  // text including a surrogate pair, an empty string, and %-text. "multi" is 9 units, or 18 bytes.
  // The dword bytes read little-endian as 0x80001A2B, and "none" has no data.
  return {
      {L"", false, Text(ValueType::String, L"the default")},
      {L"text", false, Text(ValueType::String, L"plain")},
      {L"quotes \"and\" back\\slashes", false, Text(ValueType::String, L"C:\\dir\\\"x\"\\")},
      {L"Gr\u00fc\u00dfe \u65e5\u672c", false,
       Text(ValueType::String, L"\u0391\u03b2\u03b3 \u00e9\u20ac \U0001F600")},
      {L"empty", false, Text(ValueType::String, L"")},
      {L"expand", false, Text(ValueType::ExpandString, L"%SystemRoot%\\system32\\cmd.exe")},
      {L"multi", false, Units(ValueType::MultiString, std::u16string_view(u"one\0two\0\0", 9))},
      {L"dword", false, Raw(ValueType::Dword, {0x2B, 0x1A, 0, 0x80})},
      {L"qword", false, Raw(ValueType::Qword, {1, 2, 3, 4, 5, 6, 7, 8})},
      {L"binary", false, Raw(ValueType::Binary, Bytes(200, 0xA5))},
      {L"none", false, Raw(ValueType::None, {})},
  };
}

TEST_F(RegExe, ImportsWhatWeWrite) {
  // Values the file deletes, and a key it deletes, exist beforehand.
  Put(kKey, L"to delete", Text(ValueType::String, L"x"));
  // The file's empty-named entry must replace this default.
  Put(kKey, L"", Text(ValueType::String, L"old default"));
  // Gone gets a subkey, so removing Gone must delete a whole tree, not just an empty key.
  Put(L"Software\\MarrowfenTest\\Formats\\Gone\\Deeper", L"v", Text(ValueType::String, L"x"));

  std::vector<RegValue> values = Sample();
  // REG_SZ bytes that a quoted string would not give back: written as hex(1).
  values.push_back({L"line feed", false, Text(ValueType::String, L"a\nb\r\nc")});
  values.push_back(
      {L"inner NUL", false, Units(ValueType::String, std::u16string_view(u"a\0b\0", 4))});
  values.push_back({L"odd binary", false, Raw(ValueType::Binary, {0x61, 0x00, 0x62})});
  // Wine's reg import ends hex(1) and hex(2) data that has no terminating NUL with one, and
  // drops an odd last byte: of these only the text before the NUL is compared.
  const std::vector<RegValue> unterminated = {
      {L"odd", false, Raw(ValueType::String, {0x61, 0x00, 0x62})},
      {L"no NUL", false, Raw(ValueType::String, {0x61, 0x00})},
      {L"odd expand", false, Raw(ValueType::ExpandString, {0x61, 0x00, 0x62})},
  };
  values.insert(values.end(), unterminated.begin(), unterminated.end());
  RegFile file;
  // Three sections in order: first the values, then a section that deletes "to delete" from the
  // same key, then a section that removes Gone.
  file.keys.push_back({RegRoot::CurrentUser, kKey, false, values});
  file.keys.push_back({RegRoot::CurrentUser, kKey, false, {{L"to delete", true, {}}}});
  file.keys.push_back({RegRoot::CurrentUser, std::wstring(kKey) + L"\\Gone", true, {}});
  const auto bytes = WriteRegFile(file);
  ASSERT_TRUE(bytes.ok()) << Narrow(bytes.error().message);
  Save(*bytes);

  ASSERT_EQ(RunReg(L"import \"" + file_ + L"\" /reg:64"), 0);

  const auto stored = ValuesOf(kKey);
  EXPECT_EQ(stored.count(L"to delete"), 0u);
  HKEY gone = nullptr;
  EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\MarrowfenTest\\Formats\\Gone", 0,
                          KEY_READ | KEY_WOW64_64KEY, &gone),
            ERROR_SUCCESS);
  // With "to delete" gone and the old default overwritten, the key holds exactly the written
  // values, no more.
  EXPECT_EQ(stored.size(), values.size());
  for (const RegValue& v : values) {
    SCOPED_TRACE(Narrow(v.name));
    const auto it = stored.find(v.name);
    ASSERT_NE(it, stored.end());
    EXPECT_EQ(it->second.type, v.value.type);
    // Membership uses RegValue equality, so name, removal flag, type and data must all match.
    if (std::find(unterminated.begin(), unterminated.end(), v) != unterminated.end()) {
      EXPECT_EQ(registry::ValueText(it->second), L"a");
    } else {
      EXPECT_EQ(it->second.data, v.value.data);
    }
  }
}

// The reverse direction: values are set through the API, exported by reg.exe, and parsed back.
TEST_F(RegExe, WeReadWhatItExports) {
  const std::vector<RegValue> values = Sample();
  for (const RegValue& v : values) Put(kKey, v.name, v.value);
  // Wine writes CR and LF in a string as \r and \n.
  const RegValue line_feed{L"line feed", false, Text(ValueType::String, L"a\nb\r\nc")};
  Put(kKey, line_feed.name, line_feed.value);
  // A subkey forces a second section into the export.
  Put(L"Software\\MarrowfenTest\\Formats\\Sub", L"in sub", Raw(ValueType::Dword, {7, 0, 0, 0}));

  // /y lets reg.exe overwrite an existing file without prompting.
  ASSERT_EQ(RunReg(L"export " + kKeyPath + L" \"" + file_ + L"\" /y /reg:64"), 0);
  const auto parsed = ParseRegFile(Load());
  ASSERT_TRUE(parsed.ok()) << parsed.error().line << ": " << Narrow(parsed.error().message);
  EXPECT_EQ(parsed->format, RegFormat::Version5);

  // Maps each section's key path to its values. A second section for the same key would replace
  // the first one here.
  std::map<std::wstring, std::vector<RegValue>> by_key;
  for (const RegKey& k : parsed->keys) {
    EXPECT_EQ(k.root, RegRoot::CurrentUser);
    EXPECT_FALSE(k.remove);
    by_key[k.key] = k.values;
  }
  // Two sections, Formats and its Sub, since the export starts at Formats.
  ASSERT_EQ(by_key.size(), 2u);
  const std::vector<RegValue> sub = {{L"in sub", false, Raw(ValueType::Dword, {7, 0, 0, 0})}};
  EXPECT_EQ(by_key[std::wstring(kKey) + L"\\Sub"], sub);

  const auto& read = by_key[kKey];
  // One more than Sample for the line-feed value.
  EXPECT_EQ(read.size(), values.size() + 1);
  std::vector<RegValue> expected = values;
  expected.push_back(line_feed);
  for (const RegValue& v : expected) {
    SCOPED_TRACE(Narrow(v.name));
    // Values are matched by name, because the test does not rely on the order in which reg.exe
    // writes them.
    const auto it = std::find_if(read.begin(), read.end(),
                                 [&v](const RegValue& r) { return r.name == v.name; });
    ASSERT_NE(it, read.end());
    EXPECT_FALSE(it->remove);
    EXPECT_EQ(it->value.type, v.value.type);
    EXPECT_EQ(it->value.data, v.value.data);
  }
}

}  // namespace
}  // namespace mf::formats
