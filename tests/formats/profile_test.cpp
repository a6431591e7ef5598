// JSON profiles: what the writer writes, byte for byte; what the reader reads back; and every
// fault the reader refuses, with its place.
#include "formats/profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/utf8.h"

namespace mf::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

std::string Narrow(std::wstring_view w) {
  return ToUtf8(w);
}

const Profile kSample{{
    {L"computer.disable-shutdown", ProfileValue::OfText(L"on")},
    {L"ie.start-page", ProfileValue::OfText(L"https://\u00fcber.example/\u65e5\u672c?q=\"a\\b\"")},
    {L"misc.recycle-bin-size", ProfileValue::OfNumber(10)},
    {L"user.disable-task-manager", ProfileValue::Absent()},
    {L"ie.window-title", ProfileValue::OfText(L"")},
    {L"iecp.button.back", ProfileValue::OfBoolean(true)},
    {L"iecp.button.forward", ProfileValue::OfBoolean(false)},
}};

TEST(Profile, WriterWritesReadableJsonInTheOrderGiven) {
  const auto bytes = WriteProfile(kSample);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()),
            "{\n"
            "  \"marrowfen\": 1,\n"
            "  \"settings\": {\n"
            "    \"computer.disable-shutdown\": \"on\",\n"
            "    \"ie.start-page\": \"https://\xC3\xBC"
            "ber.example/\xE6\x97\xA5\xE6\x9C\xAC?q=\\\"a\\\\b\\\"\",\n"
            "    \"misc.recycle-bin-size\": 10,\n"
            "    \"user.disable-task-manager\": null,\n"
            "    \"ie.window-title\": \"\",\n"
            "    \"iecp.button.back\": true,\n"
            "    \"iecp.button.forward\": false\n"
            "  }\n"
            "}\n");
  const auto read = ParseProfile(*bytes);
  ASSERT_TRUE(read) << Narrow(read.error().message);
  EXPECT_EQ(read->settings, kSample.settings);
}

TEST(Profile, WriterRefusesAnIdGivenTwice) {
  Profile twice = kSample;
  twice.settings.push_back({L"ie.start-page", ProfileValue::OfText(L"x")});
  const auto bytes = WriteProfile(twice);
  ASSERT_FALSE(bytes);
  EXPECT_EQ(bytes.error().message, L"\"ie.start-page\" is given twice");
}

// The same profile in the encodings and line ends that editors and shells write.
TEST(Profile, ReaderTakesUtf8WithOrWithoutMarkAndUtf16LeWithMark) {
  const std::u16string text =
      u"{\r\n\"marrowfen\": 1, \"settings\": {\"ie.window-title\": \"\u00c9t\u00e9 "
      u"\U0001F600\"}}\r\n";
  Bytes utf16{0xFF, 0xFE};
  for (const char16_t c : text) {
    utf16.push_back(static_cast<std::uint8_t>(c & 0xFF));
    utf16.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  const std::string utf8 = ToUtf8(std::wstring(text.begin(), text.end()));
  for (const Bytes& bytes : {Of(utf8), Of("\xEF\xBB\xBF" + utf8), utf16}) {
    const auto read = ParseProfile(bytes);
    ASSERT_TRUE(read) << Narrow(read.error().message);
    ASSERT_EQ(read->settings.size(), 1u);
    EXPECT_EQ(read->settings[0].value.text, FromUtf8("\xC3\x89t\xC3\xA9 \xF0\x9F\x98\x80"));
  }
}

struct Fault {
  std::string text;
  std::size_t line;
  std::size_t column;
  std::wstring says;
};

class ProfileFault : public ::testing::TestWithParam<Fault> {};

TEST_P(ProfileFault, IsRefusedWithItsPlace) {
  const auto read = ParseProfile(Of(GetParam().text));
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().line, GetParam().line);
  EXPECT_EQ(read.error().column, GetParam().column);
  EXPECT_NE(read.error().message.find(GetParam().says), std::wstring::npos)
      << Narrow(read.error().message);
}

INSTANTIATE_TEST_SUITE_P(
    Profile, ProfileFault,
    ::testing::Values(
        // The file as a whole.
        Fault{"", 0, 0, L"empty"}, Fault{" \r\n\t", 0, 0, L"empty"},
        Fault{"\xEF\xBB\xBF\n", 0, 0, L"empty"}, Fault{"\xFE\xFF\0{", 0, 0, L"big-endian"},
        Fault{std::string(kMaxProfileBytes + 1, ' '), 0, 0, L"at most 1048576 bytes"},
        // JSON that does not parse: line and column of the character where reading stopped,
        // counting characters, not bytes, and not the byte-order mark.
        Fault{"{\n  \"marrowfen\": 1,\n  \"settings\": {\"a\" \"on\"}\n}", 3, 23, L"expected ':'"},
        Fault{"{\"marrowfen\": 1, \"settings\": {\"\xC3\xA9t\xC3\xA9\": on}}", 1, 38,
              L"invalid literal"},
        Fault{"\xEF\xBB\xBF{\"marrowfen\": 1,", 1, 17, L"unexpected end of input"},
        Fault{"{\"marrowfen\": 1, \"settings\": {\"a\": \"\xFF\"}}", 1, 37, L"UTF-8"},
        Fault{"{\"marrowfen\": 1} trailing", 1, 20, L"expected end of input"},
        Fault{"[\n1,\n2,\n", 4, 1, L"unexpected end of input"},
        // The form of a profile.
        Fault{"[]", 0, 0, L"a profile is a JSON object"},
        Fault{"{\"settings\": {}}", 0, 0, L"not a Marrowfen profile"},
        Fault{"{\"marrowfen\": \"1\", \"settings\": {}}", 0, 0, L"a whole number"},
        Fault{"{\"marrowfen\": 2, \"settings\": {}}", 0, 0, L"format 2"},
        Fault{"{\"marrowfen\": 1}", 0, 0, L"\"settings\" is missing"},
        Fault{"{\"marrowfen\": 1, \"settings\": []}", 0, 0,
              L"\"settings\" is missing or not an object"},
        Fault{"{\"marrowfen\": 1, \"settings\": {}, \"Settings\": {}}", 0, 0,
              L"unknown key \"Settings\""},
        Fault{"{\"marrowfen\": 1, \"marrowfen\": 1, \"settings\": {}}", 0, 0,
              L"\"marrowfen\" is given twice"},
        Fault{"{\"marrowfen\": 1, \"settings\": {\"a\": \"on\", \"b\": 1, \"a\": \"on\"}}", 0, 0,
              L"\"a\" is given twice"},
        Fault{"{\"marrowfen\": 1, \"settings\": {\"a\": [true]}}", 0, 0,
              L"\"a\": a setting's value is a text, a whole number, true, false or null, not "
              L"array"},
        Fault{"{\"marrowfen\": 1, \"settings\": {\"a\": 1.5}}", 0, 0, L"not number"},
        Fault{"{\"marrowfen\": 1, \"settings\": {\"a\": [\"on\"]}}", 0, 0, L"not array"},
        Fault{"{\"marrowfen\": 1, \"settings\": {\"a\": {}}}", 0, 0, L"not object"},
        Fault{"{\"marrowfen\": 1, \"settings\": {\"a\": 18446744073709551615}}", 0, 0,
              L"too large"},
        Fault{"{\"marrowfen\": 1, \"settings\": {\"a\": 1e999}}", 0, 0, L"number overflow"}));

// Nesting is counted before anything is parsed: a document nested far deeper than a profile
// ever is (the 20,000 levels of a crafted file, closed again so that a whole tree would be
// built) is refused at the first bracket past the limit, with its place. Brackets inside
// strings are text, not nesting.
TEST(Profile, NestingPastTheLimitIsRefusedAtItsBracket) {
  const std::string head = "{\"marrowfen\": 1, \"settings\": {\"a\": ";  // two levels open
  const auto nested = [&head](std::size_t levels) {
    return head + std::string(levels, '[') + std::string(levels, ']') + "}}";
  };
  const std::size_t past = kMaxProfileDepth - 2 + 1;  // the first '[' one level too deep
  const std::string second_line_head = "\"settings\": ";
  const struct {
    std::string text;
    std::size_t line;  // 0: not refused for its depth
    std::size_t column;
  } cases[] = {
      {nested(kMaxProfileDepth - 2), 0, 0},  // at the limit: refused, but as a value of no kind
      {nested(past), 1, head.size() + past},
      {nested(20000), 1, head.size() + past},
      {"{\"marrowfen\": 1,\n" + second_line_head + std::string(40, '{'), 2,
       second_line_head.size() + kMaxProfileDepth},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    const auto read = ParseProfile(Of(c.text));
    ASSERT_FALSE(read);
    const bool too_deep = read.error().message.find(L"nests deeper than 16") != std::wstring::npos;
    EXPECT_EQ(too_deep, c.line != 0) << Narrow(read.error().message);
    EXPECT_EQ(read.error().line, c.line);
    EXPECT_EQ(read.error().column, c.column);
  }
  // Brackets within a string, after an escaped quote too, are text, not nesting.
  const std::string brackets = std::string(40, '[') + "\\\"" + std::string(40, '{');
  const auto text = ParseProfile(Of(head + "\"" + brackets + "\"}}"));
  ASSERT_TRUE(text) << Narrow(text.error().message);
  EXPECT_EQ(text->settings.at(0).value.text,
            std::wstring(40, L'[') + L"\"" + std::wstring(40, L'{'));
}

// UTF-16 is whole units: a file with an odd byte at its end is cut short, not read without it.
TEST(Profile, Utf16WithAnOddByteIsRefused) {
  Bytes utf16{0xFF, 0xFE};
  for (const char c : std::string_view("{\"marrowfen\": 1, \"settings\": {}}")) {
    utf16.push_back(static_cast<std::uint8_t>(c));
    utf16.push_back(0);
  }
  ASSERT_TRUE(ParseProfile(utf16));
  utf16.push_back(0x20);
  const auto read = ParseProfile(utf16);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().line, 0u);
  EXPECT_NE(read.error().message.find(L"half a character"), std::wstring::npos);
}

TEST(Profile, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  const std::string deep = "{\"marrowfen\": 1, \"settings\": " + std::string(200000, '[') + "}";
  const auto read = ParseProfile(Of(deep));
  ASSERT_FALSE(read);
}

}  // namespace
}  // namespace mf::formats
