// Values in the JSON output, typed: each kind of registry value with the key its data is
// under, the sizes that do not fit their type as hex, and absent as null; and the changes of
// set, apply and check carrying them beside the display texts that scripts already read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/value_json.h"
#include "cli_fixture.h"
#include "formats/utf8.h"

namespace mf::test {
namespace {

// Takes the registry type as a bare number; the table below pairs each with its name, such as 1
// REG_SZ, 4 REG_DWORD and 11 REG_QWORD.
registry::RawValue Raw(std::uint32_t type, std::vector<std::uint8_t> data) {
  return {type, std::move(data)};
}

// UTF-16LE bytes of a text that may hold NULs.
std::vector<std::uint8_t> Units(std::u16string_view text) {
  // Each code unit gives two bytes, low first, so u"ab" becomes 61 00 62 00; the view's length,
  // not a NUL, decides how many units are written, which is why the MULTI_SZ rows pass an explicit
  // length.
  std::vector<std::uint8_t> out;
  for (const char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return out;
}

// One row: a name that also names the test, the stored value or nullopt for absent, and the JSON
// expected.
struct Typed {
  const char* name;
  std::optional<registry::RawValue> value;
  const char* json;
};

class ValueJsonTest : public ::testing::TestWithParam<Typed> {};

TEST_P(ValueJsonTest, GivesTheTypeAndTheDataInItsForm) {
  // Both sides are parsed, so key order and spacing do not matter.
  EXPECT_EQ(nlohmann::json::parse(cli::ValueJson(GetParam().value).dump()),
            nlohmann::json::parse(GetParam().json));
}

// QWORD bytes are little-endian: 08 07 06 05 04 03 02 81 read as 0x8102030405060708, which is
// 9295995896645158664, above the signed 64-bit range. A DWORD or QWORD of the wrong size, a
// big-endian DWORD and a string of odd byte count fall back to hex; string text ends at the first
// NUL, a MULTI_SZ list ends at its first empty string or at the data's end, and an unknown type
// number is named as type 42.
INSTANTIATE_TEST_SUITE_P(
    Cli, ValueJsonTest,
    ::testing::Values(
        Typed{"absent", std::nullopt, "null"},
        Typed{"dword", Dword(1), R"({"type": "REG_DWORD", "number": 1})"},
        Typed{"dword_high", Dword(0xFFFFFFFF), R"({"type": "REG_DWORD", "number": 4294967295})"},
        Typed{"dword_short", Raw(4, {1, 2, 3}), R"({"type": "REG_DWORD", "hex": "010203"})"},
        Typed{"qword", Raw(11, {8, 7, 6, 5, 4, 3, 2, 0x81}),
              R"({"type": "REG_QWORD", "number": 9295995896645158664})"},
        Typed{"qword_short", Raw(11, {1, 0, 0, 0}), R"({"type": "REG_QWORD", "hex": "01000000"})"},
        Typed{"big_endian", Raw(5, {0, 0, 0, 1}),
              R"({"type": "REG_DWORD_BIG_ENDIAN", "hex": "00000001"})"},
        Typed{"sz", Sz(L"\u00e9t\u00e9 \"x\""), R"({"type": "REG_SZ", "text": "été \"x\""})"},
        Typed{"sz_empty", Raw(1, {}), R"({"type": "REG_SZ", "text": ""})"},
        Typed{"sz_after_nul", Raw(1, Units(u"ab\0cd")), R"({"type": "REG_SZ", "text": "ab"})"},
        Typed{"sz_odd", Raw(1, {'a', 0, 'b'}), R"({"type": "REG_SZ", "hex": "610062"})"},
        Typed{"expand_sz", Raw(2, Units(u"%SystemRoot%\\x\0")),
              R"({"type": "REG_EXPAND_SZ", "text": "%SystemRoot%\\x"})"},
        Typed{"multi_sz", Raw(7, Units(std::u16string(u"a\0bc\0\0", 6))),
              R"({"type": "REG_MULTI_SZ", "list": ["a", "bc"]})"},
        Typed{"multi_sz_unterminated", Raw(7, Units(std::u16string(u"a\0b", 3))),
              R"({"type": "REG_MULTI_SZ", "list": ["a", "b"]})"},
        Typed{"multi_sz_ends_at_empty", Raw(7, Units(std::u16string(u"a\0\0b\0\0", 6))),
              R"({"type": "REG_MULTI_SZ", "list": ["a"]})"},
        Typed{"multi_sz_none", Raw(7, {}), R"({"type": "REG_MULTI_SZ", "list": []})"},
        Typed{"binary", Raw(3, {0x00, 0xAB, 0xFF}), R"({"type": "REG_BINARY", "hex": "00abff"})"},
        Typed{"binary_empty", Raw(3, {}), R"({"type": "REG_BINARY", "hex": ""})"},
        Typed{"none", Raw(0, {1}), R"({"type": "REG_NONE", "hex": "01"})"},
        Typed{"unnamed_type", Raw(42, {1, 2}), R"({"type": "type 42", "hex": "0102"})"}),
    [](const ::testing::TestParamInfo<Typed>& row) { return std::string(row.param.name); });

// Gives the CliFixture helpers to a plain gtest fixture.
struct ChangeJson : CliFixture, ::testing::Test {};

TEST_F(ChangeJson, SetAndApplyGiveTypedValuesBesideTheDisplayTexts) {
  Put(kNoClose, Dword(0));
  PutText(L"p.json", R"({"marrowfen": 1, "settings": {"ie.start-page": "https://a.example/"}})");
  Ran ran = RunCli({L"set", L"--json", L"computer.disable-shutdown=on"});
  // Each change carries the display text under before and after and the typed form under
  // before_value and after_value.
  auto change = nlohmann::json::parse(formats::ToUtf8(ran.out))["changes"][0];
  EXPECT_EQ(change["before"], "REG_DWORD 0x00000000 (0)");
  EXPECT_EQ(change["after"], "REG_DWORD 0x00000001 (1)");
  EXPECT_EQ(change["before_value"], nlohmann::json::parse(R"({"type": "REG_DWORD", "number": 0})"));
  EXPECT_EQ(change["after_value"], nlohmann::json::parse(R"({"type": "REG_DWORD", "number": 1})"));

  ran = RunCli({L"apply", L"--json", L"p.json"});
  change = nlohmann::json::parse(formats::ToUtf8(ran.out))["changes"][0];
  // ie.start-page had nothing stored, so the display says absent and the typed value is null.
  EXPECT_EQ(change["before"], "absent");
  EXPECT_TRUE(change["before_value"].is_null());
  EXPECT_EQ(change["after_value"],
            nlohmann::json::parse(R"({"type": "REG_SZ", "text": "https://a.example/"})"));

  // And back to absent: the value deleted is null after, its earlier text before.
  ran = RunCli({L"set", L"--json", L"ie.start-page=absent"});
  change = nlohmann::json::parse(formats::ToUtf8(ran.out))["changes"][0];
  EXPECT_EQ(change["after"], "absent");
  EXPECT_TRUE(change["after_value"].is_null());
  EXPECT_EQ(change["before_value"]["text"], "https://a.example/");
}

TEST_F(ChangeJson, CheckOfARegFileGivesTypedValuesToo) {
  Put(kNoClose, Dword(1));
  PutText(L"f.reg", Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n"
                              u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"
                              u"policies\\Explorer]\r\n\"NoClose\"=dword:00000000\r\n"));
  const Ran ran = RunCli({L"check", L"--json", L"f.reg"});
  // The store holds 1 and the file wants dword 0, so the first difference gives the found value 1
  // and the wanted value 0 in typed form.
  const auto difference = nlohmann::json::parse(formats::ToUtf8(ran.out))["differences"][0];
  EXPECT_EQ(difference["found"], "REG_DWORD 0x00000001 (1)");
  EXPECT_EQ(difference["found_value"]["number"], 1);
  EXPECT_EQ(difference["wanted_value"]["number"], 0);
}

}  // namespace
}  // namespace mf::test
