/*
 * Tests ParseRegFile and WriteRegFile, the reader and writer of registry export files. The reader
 * accepts version 5 files as UTF-16 LE with or without a byte-order mark, or as UTF-8, and
 * REGEDIT4 files as Windows-1252. It gives keys in file order with each value as a raw type and
 * bytes, and reports faults by line. The writer always produces version 5 as UTF-16 LE with a mark
 * and CR LF, and wraps hex lists before 80 columns. Its output must parse back to the same keys
 * and values.
 */
#include "formats/reg_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/text_units.h"
#include "formats/utf8.h"
#include "registry/value_text.h"
#include "test_text.h"

namespace mf::formats {
namespace {

using namespace std::string_view_literals;

using registry::RawValue;
using registry::ValueType;
using Bytes = std::vector<std::uint8_t>;
using test::Narrow;
using test::Utf16;

// The literal's bytes exactly as written, for 8-bit files (UTF-8 or a code page).
Bytes Ansi(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// The ValueType is stored as its raw 32-bit number, the form RawValue compares.
RawValue Raw(ValueType type, Bytes data) {
  return {static_cast<std::uint32_t>(type), data};
}
RawValue Text(std::wstring_view text) {
  return Raw(ValueType::String, registry::StringValueBytes(text));
}
// Little-endian, so Dword(42) gives 2A 00 00 00.
RawValue Dword(std::uint32_t n) {
  return Raw(ValueType::Dword,
             {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
              static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)});
}

constexpr std::u16string_view kHeader = u"Windows Registry Editor Version 5.00\r\n\r\n";

// One value line (and its continuation lines) under one key, read from a version 5 file.
struct ValueCase {
  // May hold several lines joined by a backslash and CR LF.
  std::u16string lines;
  std::wstring name;
  // True for a "=-" line; the value is then not compared.
  bool remove;
  RawValue value;
};

// Each case sits under one key and must give exactly one value. An unquoted @ names the default
// value, while a quoted "@" is an ordinary name. Strings take the escapes \\, \", \n and \r. dword
// takes 1 to 8 hex digits in either case, hex(n) reads n in hex, and plain hex: is binary. A
// continuation is a backslash after a comma or after the type, and blanks may come before it and
// its line end.
TEST(RegFileRead, EachKindOfValueLine) {
  const std::vector<ValueCase> cases = {
      {u"\"s\"=\"plain text\"", L"s", false, Text(L"plain text")},
      {u"\"s\"=\"\"", L"s", false, Text(L"")},
      {u"\"s\"=\"C:\\\\dir\\\\\\\"quoted\\\"\"", L"s", false, Text(L"C:\\dir\\\"quoted\"")},
      {u"\"s\"=\"one\\ntwo\\rthree\"", L"s", false, Text(L"one\ntwo\rthree")},
      {u"\"s\"=\"semi;colon ] [x]\"", L"s", false, Text(L"semi;colon ] [x]")},
      {u"\"na\\\"me\\\\x\"=\"v\"", L"na\"me\\x", false, Text(L"v")},
      {u"\"@\"=\"not the default\"", L"@", false, Text(L"not the default")},
      {u"@=\"default\"", L"", false, Text(L"default")},
      {u"\"\"=\"empty name\"", L"", false, Text(L"empty name")},
      {u"  \"s\"  =\t\"blanks around\"  ", L"s", false, Text(L"blanks around")},
      {u"\"d\"=dword:0000002a", L"d", false, Dword(42)},
      {u"\"d\"=dword:FFFFFFFF", L"d", false, Dword(0xFFFFFFFF)},
      {u"\"d\"=DWORD:7", L"d", false, Dword(7)},
      {u"\"d\"=dword:00000000 ", L"d", false, Dword(0)},
      {u"\"b\"=hex:00,ff,10,Ab", L"b", false, Raw(ValueType::Binary, {0x00, 0xFF, 0x10, 0xAB})},
      {u"\"b\"=hex:", L"b", false, Raw(ValueType::Binary, {})},
      {u"\"b\"=hex: 01 , 02 ,03", L"b", false, Raw(ValueType::Binary, {1, 2, 3})},
      {u"\"e\"=hex(2):25,00,00,00", L"e", false, Raw(ValueType::ExpandString, {0x25, 0, 0, 0})},
      {u"\"m\"=hex(7):61,00,00,00,00,00", L"m", false,
       Raw(ValueType::MultiString, {0x61, 0, 0, 0, 0, 0})},
      {u"\"q\"=hex(b):05,00,00,00,00,00,00,00", L"q", false,
       Raw(ValueType::Qword, {5, 0, 0, 0, 0, 0, 0, 0})},
      {u"\"n\"=hex(0):", L"n", false, Raw(ValueType::None, {})},
      {u"\"s\"=hex(1):61,00", L"s", false, Raw(ValueType::String, {0x61, 0})},
      {u"\"w\"=HEX(FFFF0011):01", L"w", false, RawValue{0xFFFF0011u, {1}}},
      {u"\"gone\"=-", L"gone", true, {}},
      {u"@=-", L"", true, {}},
      // Continuation lines: after a comma, or right after the type, the next line's
      // leading blanks skipped.
      {u"\"b\"=hex:01,02,\\\r\n  03,\\\r\n\t04", L"b", false, Raw(ValueType::Binary, {1, 2, 3, 4})},
      {u"\"b\"=hex(3):\\\r\n  0a,0b", L"b", false, Raw(ValueType::Binary, {0x0A, 0x0B})},
      {u"\"b\"=hex:01, \\  \r\n02", L"b", false, Raw(ValueType::Binary, {1, 2})},
  };
  for (const auto& c : cases) {
    const std::u16string text =
        std::u16string(kHeader) + u"[HKEY_CURRENT_USER\\Software\\T]\r\n" + c.lines + u"\r\n";
    SCOPED_TRACE(Narrow(FromUnits(c.lines)));
    const auto parsed = ParseRegFile(Utf16(text));
    ASSERT_TRUE(parsed.ok()) << parsed.error().line << ": " << Narrow(parsed.error().message);
    ASSERT_EQ(parsed->keys.size(), 1u);
    ASSERT_EQ(parsed->keys[0].values.size(), 1u);
    const RegValue& v = parsed->keys[0].values[0];
    EXPECT_EQ(v.name, c.name);
    EXPECT_EQ(v.remove, c.remove);
    // A removal carries no data, so its type and bytes are not compared.
    if (!c.remove) {
      EXPECT_EQ(v.value.type, c.value.type);
      EXPECT_EQ(v.value.data, c.value.data);
    }
  }
}

// The keys of a file in order, with roots, deletions, comments and blank lines between.
RegFile ExpectedLayout() {
  // The same path is in the first and the last key and stays as two entries, so the reader keeps
  // repeated keys apart. Roots match in any case, blanks around the brackets are dropped, "[-"
  // marks a deletion, and in "k]]]" only the last ']' closes, leaving the key "k]]".
  RegFile f;
  f.keys.push_back({RegRoot::CurrentUser, L"Software\\A", false, {{L"x", false, Dword(1)}}});
  f.keys.push_back({RegRoot::LocalMachine, L"SOFTWARE\\Policies\\B", false, {}});
  f.keys.push_back({RegRoot::ClassesRoot, L"", false, {{L"", false, Text(L"root default")}}});
  f.keys.push_back({RegRoot::Users, L".DEFAULT\\Old", true, {}});
  f.keys.push_back({RegRoot::CurrentConfig, L"k]]", false, {}});
  f.keys.push_back(
      {RegRoot::CurrentUser, L"Software\\A", false, {{L"y", true, {}}, {L"z", false, Text(L"")}}});
  return f;
}

// There is no final line end, and a blank line sits between two values of the last key. The
// variants below change only the line ends and the encoding.
constexpr std::u16string_view kLayout =
    u"Windows Registry Editor Version 5.00\n"
    u"; a comment line\n"
    u"[HKEY_CURRENT_USER\\Software\\A]\n"
    u"\"x\"=dword:00000001\n"
    u"\n"
    u"   ; an indented comment\n"
    u"[hkey_local_machine\\SOFTWARE\\Policies\\B]   \n"
    u"\n"
    u"\t\n"
    u"  [HKEY_CLASSES_ROOT]\n"
    u"@=\"root default\"\n"
    u"[-HKEY_USERS\\.DEFAULT\\Old]\n"
    u"[HKEY_CURRENT_CONFIG\\k]]]\n"
    u"[HKEY_CURRENT_USER\\Software\\A]\n"
    u"\"y\"=-\n"
    u"\n"
    u"\"z\"=\"\"";

// Puts a CR before each LF. Text that already holds CR LF would gain a second CR, so this is
// applied only to kLayout, which uses LF alone.
std::u16string WithCrLf(std::u16string_view text) {
  std::u16string out;
  for (const char16_t c : text) {
    if (c == u'\n') out.push_back(u'\r');
    out.push_back(c);
  }
  return out;
}

// Every variant must give the same keys with format Version5; Utf16's false drops the byte-order
// mark, as the labels say. KeyPath joins the root's full name and the key with a backslash, or
// gives the root alone when the key is empty. HiveOf gives a hive for every root except
// CurrentConfig.
TEST(RegFileRead, KeysInOrderWhateverTheLineEndsAndByteOrderMark) {
  const RegFile expected = ExpectedLayout();
  const std::vector<std::pair<const char*, Bytes>> files = {
      {"UTF-16 BOM, LF", Utf16(kLayout)},
      {"UTF-16 BOM, CR LF", Utf16(WithCrLf(kLayout))},
      {"UTF-16 BOM, CR LF, final line end", Utf16(WithCrLf(kLayout) + u"\r\n")},
      {"UTF-16 without BOM, CR LF", Utf16(WithCrLf(kLayout), false)},
      {"UTF-16 without BOM, LF", Utf16(kLayout, false)},
      {"UTF-8 without BOM, CR LF", Ansi(ToUtf8(FromUnits(WithCrLf(kLayout))))},
  };
  for (const auto& [label, bytes] : files) {
    SCOPED_TRACE(label);
    const auto parsed = ParseRegFile(bytes);
    ASSERT_TRUE(parsed.ok()) << parsed.error().line << ": " << Narrow(parsed.error().message);
    EXPECT_EQ(parsed->format, RegFormat::Version5);
    EXPECT_EQ(parsed->keys, expected.keys);
  }
  EXPECT_EQ(KeyPath(expected.keys[0]), L"HKEY_CURRENT_USER\\Software\\A");
  EXPECT_EQ(KeyPath(expected.keys[2]), L"HKEY_CLASSES_ROOT");
  EXPECT_EQ(HiveOf(RegRoot::CurrentUser), registry::Hive::CurrentUser);
  EXPECT_EQ(HiveOf(RegRoot::LocalMachine), registry::Hive::LocalMachine);
  EXPECT_EQ(HiveOf(RegRoot::ClassesRoot), registry::Hive::ClassesRoot);
  EXPECT_EQ(HiveOf(RegRoot::Users), registry::Hive::Users);
  EXPECT_FALSE(HiveOf(RegRoot::CurrentConfig).has_value());
}

TEST(RegFileRead, TextBeyondLatinAndBeyondU16KeepsEveryUnit) {
  // U+1F600 is the surrogate pair D83D DE00; the lone D800 is kept as it is.
  const std::u16string name = u"Gr\u00fc\u00dfe \u65e5\u672c \U0001F600";
  const std::u16string text = u"\u0391\u03b2\u03b3 \U0001F600 \xD800 end";
  const std::u16string file = std::u16string(kHeader) + u"[HKEY_CURRENT_USER\\Software\\" + name +
                              u"]\r\n\"" + name + u"\"=\"" + text + u"\"\r\n";
  const auto parsed = ParseRegFile(Utf16(file));
  ASSERT_TRUE(parsed.ok()) << Narrow(parsed.error().message);
  const RegKey& key = parsed->keys.at(0);
  EXPECT_EQ(key.key, L"Software\\" + FromUnits(name));
  EXPECT_EQ(ToUnits(key.values.at(0).name), name);
  // Stored string data is the UTF-16 units with a NUL unit added and no byte-order mark, so the
  // lone surrogate passes through unchanged.
  Bytes data = Utf16(text + u'\0', false);
  EXPECT_EQ(key.values.at(0).value.data, data);
  // Where wchar_t is 16-bit or 32-bit, the name holds the same character.
  EXPECT_EQ(key.values.at(0).name.back(),
            static_cast<wchar_t>(sizeof(wchar_t) == 4 ? 0x1F600 : 0xDE00));
}

// A version 5 file saved as 8-bit text is UTF-8 (what editors save by default now), never
// read as a code page: "Caf\xc3\xa9" is "Café", not "CafÃ©". The same bytes under a REGEDIT4
// header are Windows-1252, as that format always was.
TEST(RegFileRead, Version5WithoutAMarkIsUtf8) {
  // The body is 8-bit text. The expected values show it read as UTF-8 under the version 5 header:
  // "Caf\xc3\xa9" becomes U+00E9 and the data a single character beyond U+FFFF.
  const std::string body =
      "\r\n\r\n[HKEY_CURRENT_USER\\Software\\Caf\xc3\xa9]\r\n\"\xe2\x82\xac\"="
      "\"\xf0\x9f\x98\x80\"\r\n";
  const auto v5 = ParseRegFile(Ansi("Windows Registry Editor Version 5.00" + body));
  ASSERT_TRUE(v5.ok()) << v5.error().line << ": " << Narrow(v5.error().message);
  ASSERT_EQ(v5->keys.size(), 1u);
  EXPECT_EQ(v5->keys[0].key, L"Software\\Caf\u00e9");
  const std::vector<RegValue> expected = {
      {L"\u20ac", false, Raw(ValueType::String, Utf16(u"\U0001F600\0"sv, false))}};
  EXPECT_EQ(v5->keys[0].values, expected);
  // Under REGEDIT4 each byte is one Windows-1252 character, so C3 A9 reads as two characters.
  const auto regedit4 = ParseRegFile(Ansi("REGEDIT4" + body));
  ASSERT_TRUE(regedit4.ok());
  EXPECT_EQ(regedit4->keys[0].key, L"Software\\Caf\u00c3\u00a9");
}

// REGEDIT4 quoted strings, and the bytes of hex(2), hex(7) and hex(1), are read as Windows-1252
// text and stored as UTF-16. So E9 80 9F become U+00E9 U+20AC U+0178, and hex(2):41,e9,80,00
// becomes four 16-bit units. Binary, qword and dword bytes are kept as they are.
TEST(RegFileRead, Regedit4IsWindows1252TextAndItsStringTypesBecomeUtf16) {
  const Bytes file = Ansi(
      "REGEDIT4\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Caf\xe9]\r\n"
      "\"na\xefve\"=\"\xe9\x80\x9f\"\r\n"
      "\"e\"=hex(2):41,e9,80,00\r\n"
      "\"m\"=hex(7):61,00,62,00,00\r\n"
      "\"s\"=hex(1):41,00\r\n"
      "\"b\"=hex:41,e9,00\r\n"
      "\"q\"=hex(b):e9,00,00,00,00,00,00,00\r\n"
      "\"d\"=dword:000000e9\r\n");
  const auto parsed = ParseRegFile(file);
  ASSERT_TRUE(parsed.ok()) << parsed.error().line << ": " << Narrow(parsed.error().message);
  EXPECT_EQ(parsed->format, RegFormat::Regedit4);
  ASSERT_EQ(parsed->keys.size(), 1u);
  EXPECT_EQ(parsed->keys[0].key, L"Software\\Caf\u00e9");
  const std::vector<RegValue> expected = {
      {L"na\u00efve", false, Text(L"\u00e9\u20ac\u0178")},
      {L"e", false, Raw(ValueType::ExpandString, Utf16(u"A\u00e9\u20ac\0"sv, false))},
      {L"m", false, Raw(ValueType::MultiString, Utf16(u"a\0b\0\0"sv, false))},
      {L"s", false, Raw(ValueType::String, Utf16(u"A\0"sv, false))},
      {L"b", false, Raw(ValueType::Binary, {0x41, 0xE9, 0x00})},
      {L"q", false, Raw(ValueType::Qword, {0xE9, 0, 0, 0, 0, 0, 0, 0})},
      {L"d", false, Dword(0xE9)},
  };
  EXPECT_EQ(parsed->keys[0].values, expected);
}

struct ErrorCase {
  const char* label;
  Bytes file;
  std::size_t line;
  std::wstring says;  // a part of the message
};

// Appends b to a copy of a; used to leave a stray odd byte after UTF-16 text.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes V5(std::u16string_view body) {
  return Utf16(std::u16string(kHeader) + std::u16string(body));
}

TEST(RegFileRead, BadFilesAreRefusedWithTheLineOfTheFault) {
  const std::u16string key = u"[HKEY_CURRENT_USER\\Software\\T]\r\n";
  const std::vector<ErrorCase> cases = {
      {"empty file", {}, 1, L"unknown header"},
      {"unknown header", Utf16(u"Windows Registry Editor Version 4.00\r\n"), 1, L"unknown header"},
      {"header not first", Utf16(u"\r\nREGEDIT4\r\n"), 1, L"unknown header"},
      {"value before a key", V5(u"\"a\"=\"b\"\r\n" + key), 3, L"before any key"},
      {"line that is nothing", V5(key + u"\"a\"=\"b\"\r\nrubbish\r\n"), 5, L"rubbish"},
      {"dword of 9 digits", V5(key + u"\"d\"=dword:000000001\r\n"), 4, L"more than 8 hex digits"},
      {"dword without digits", V5(key + u"\"d\"=dword:\r\n"), 4, L"1 to 8 hex digits"},
      {"dword not hex", V5(key + u"\"d\"=dword:12g4\r\n"), 4, L"unexpected text"},
      {"trailing backslash at the end", V5(key + u"\"b\"=hex:01,\\"), 4, L"past the end"},
      {"trailing backslash on the last line", V5(key + u"\"b\"=hex:01,\\\r\n"), 5, L"byte is due"},
      {"half a byte", V5(key + u"\"b\"=hex:01,0\r\n"), 4, L"two hex digits"},
      {"three digits", V5(key + u"\"b\"=hex:012\r\n"), 4, L"expected ','"},
      {"comma at the end", V5(key + u"\"b\"=hex:01,\r\n"), 4, L"byte is due"},
      {"bad byte on a continuation line", V5(key + u"\"b\"=hex:01,\\\r\n  zz\r\n"), 5,
       L"two hex digits"},
      {"hex type not closed", V5(key + u"\"b\"=hex(2:00\r\n"), 4, L"):"},
      {"hex type of 9 digits", V5(key + u"\"b\"=hex(100000000):00\r\n"), 4, L"more than 8"},
      {"unknown data", V5(key + u"\"b\"=qword:1\r\n"), 4, L"unknown value data"},
      {"no data", V5(key + u"\"b\"=\r\n"), 4, L"without data"},
      {"no '='", V5(key + u"\"b\" \"c\"\r\n"), 4, L"'='"},
      {"unterminated string", V5(key + u"\"s\"=\"abc\r\n"), 4, L"closing quote"},
      {"unterminated name", V5(key + u"\"s=\"abc\r\n"), 4, L"'='"},
      {"string ends in a backslash", V5(key + u"\"s\"=\"abc\\\r\n"), 4, L"closing quote"},
      {"unknown escape", V5(key + u"\"s\"=\"C:\\temp\"\r\n"), 4, L"unknown escape"},
      {"text after a string", V5(key + u"\"s\"=\"a\" b\r\n"), 4, L"unexpected text"},
      {"text after a deletion", V5(key + u"\"s\"=- x\r\n"), 4, L"unexpected text"},
      {"key without ']'", V5(u"[HKEY_CURRENT_USER\\Software\r\n"), 3, L"']'"},
      {"text after ']'", V5(u"[HKEY_CURRENT_USER\\Software] x\r\n"), 3, L"after the key"},
      {"short root name", V5(u"[HKLM\\Software]\r\n"), 3, L"unknown root"},
      {"unknown root", V5(u"[HKEY_FOO\\Software]\r\n"), 3, L"unknown root"},
      {"empty key component", V5(u"[HKEY_CURRENT_USER\\a\\\\b]\r\n"), 3, L"empty key"},
      {"trailing backslash in a key", V5(u"[HKEY_CURRENT_USER\\a\\]\r\n"), 3, L"empty key"},
      {"only a backslash after the root", V5(u"[HKEY_CURRENT_USER\\]\r\n"), 3, L"empty key"},
      {"value under a deleted key", V5(u"[-HKEY_CURRENT_USER\\a]\r\n\"v\"=-\r\n"), 4, L"deletes"},
      {"a later fault after good lines", V5(key + u"\"a\"=dword:1\r\n\r\n\r\n\"b\"=hex:1\r\n"), 7,
       L"two hex digits"},
      {"REGEDIT4 fault", Ansi("REGEDIT4\n[HKEY_CURRENT_USER\\a]\n\"d\"=dword:123456789\n"), 3,
       L"more than 8"},
      {"UTF-8 byte-order mark", Ansi("\xEF\xBB\xBFREGEDIT4\r\n"), 0, L"UTF-8"},
      {"version 5 in 8-bit text that is not UTF-8",
       Ansi("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Caf\xe9]\r\n"), 3,
       L"byte 62 of the file is not UTF-8"},
      {"version 5 in UTF-8 cut in a character",
       Ansi("Windows Registry Editor Version 5.00\n\"\xe2\x82"), 2, L"not UTF-8"},
      {"a line that holds a CR", V5(key + u"rub\rbish\r\n"), 4, L"\"rub<U+000D>bish\""},
      {"big-endian UTF-16", Bytes{0xFE, 0xFF, 0, 'R'}, 0, L"big-endian"},
      {"UTF-16 cut in half a character", Concat(V5(key), {0x41}), 0, L"half a character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto parsed = ParseRegFile(c.file);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error().line, c.line) << Narrow(parsed.error().message);
    EXPECT_NE(parsed.error().message.find(c.says), std::wstring::npos)
        << Narrow(parsed.error().message);
  }
}

TEST(RegFileRead, FilesOverTheSizeLimitAreRefusedUnread) {
  // A valid file at the limit reads; one byte more is refused.
  Bytes file = Ansi("REGEDIT4\r\n;");
  file.resize(kMaxRegFileBytes, 'x');
  EXPECT_TRUE(ParseRegFile(file).ok());
  file.push_back('x');
  const auto parsed = ParseRegFile(file);
  ASSERT_FALSE(parsed.ok());
  EXPECT_EQ(parsed.error().line, 0u);
  EXPECT_NE(parsed.error().message.find(L"8 MiB"), std::wstring::npos);
}

// Data from UTF-16 units without a byte-order mark; callers write the NUL units themselves.
RawValue Utf16Value(ValueType type, std::u16string_view units) {
  return Raw(type, Utf16(units, false));
}

TEST(RegFileWrite, WritesWhatRegistryEditorWritesByteForByte) {
  RegFile file;
  file.format = RegFormat::Regedit4;  // read from an old file: still written as version 5
  file.keys.push_back(
      {RegRoot::CurrentUser,
       L"Software\\MarrowfenTest\\Export",
       false,
       {
           {L"", false, Text(L"def")},
           {L"exp", false,
            Utf16Value(ValueType::ExpandString,
                       u"%SystemRoot%\\system32\\cmd.exe and a long long long tail\0"sv)},
           {L"multi", false, Utf16Value(ValueType::MultiString, u"one\0two\0\0"sv)},
           {L"na\"me\\x", false, Text(L"a\\b\"c")},
           {L"q", false, Raw(ValueType::Qword, {5, 0, 0, 0, 0, 0, 0, 0})},
           {L"d", false, Dword(0x1A2B)},
           {L"bin", false, Raw(ValueType::Binary, {0x01, 0xFE})},
           {L"gone", true, Text(L"ignored")},
           {L"odd", false, Raw(ValueType::String, {0x61, 0x00, 0x62})},
           {L"no NUL", false, Raw(ValueType::String, {0x61, 0x00})},
           {L"inner NUL", false, Utf16Value(ValueType::String, u"a\0b\0"sv)},
           {L"line feed", false, Text(L"a\nb")},
           {L"short dword", false, Raw(ValueType::Dword, {1, 0})},
           {L"none", false, Raw(ValueType::None, {})},
           {L"new\nline\rname", false, Text(L"")},
       }});
  file.keys.push_back({RegRoot::LocalMachine, L"Software\\Old", true, {}});
  file.keys.push_back({RegRoot::ClassesRoot, L"", false, {}});

  const std::u16string_view expected =
      u"Windows Registry Editor Version 5.00\r\n"
      u"\r\n"
      u"[HKEY_CURRENT_USER\\Software\\MarrowfenTest\\Export]\r\n"
      u"@=\"def\"\r\n"
      // Wrapped where `reg export` wraps it.
      u"\"exp\"=hex(2):25,00,53,00,79,00,73,00,74,00,65,00,6d,00,52,00,6f,00,6f,00,74,00,\\\r\n"
      u"  25,00,5c,00,73,00,79,00,73,00,74,00,65,00,6d,00,33,00,32,00,5c,00,63,00,6d,\\\r\n"
      u"  00,64,00,2e,00,65,00,78,00,65,00,20,00,61,00,6e,00,64,00,20,00,61,00,20,00,\\\r\n"
      u"  6c,00,6f,00,6e,00,67,00,20,00,6c,00,6f,00,6e,00,67,00,20,00,6c,00,6f,00,6e,\\\r\n"
      u"  00,67,00,20,00,74,00,61,00,69,00,6c,00,00,00\r\n"
      u"\"multi\"=hex(7):6f,00,6e,00,65,00,00,00,74,00,77,00,6f,00,00,00,00,00\r\n"
      u"\"na\\\"me\\\\x\"=\"a\\\\b\\\"c\"\r\n"
      u"\"q\"=hex(b):05,00,00,00,00,00,00,00\r\n"
      u"\"d\"=dword:00001a2b\r\n"
      u"\"bin\"=hex:01,fe\r\n"
      u"\"gone\"=-\r\n"
      u"\"odd\"=hex(1):61,00,62\r\n"
      u"\"no NUL\"=hex(1):61,00\r\n"
      u"\"inner NUL\"=hex(1):61,00,00,00,62,00,00,00\r\n"
      u"\"line feed\"=hex(1):61,00,0a,00,62,00,00,00\r\n"
      u"\"short dword\"=hex(4):01,00\r\n"
      u"\"none\"=hex(0):\r\n"
      u"\"new\\nline\\rname\"=\"\"\r\n"
      u"\r\n"
      u"[-HKEY_LOCAL_MACHINE\\Software\\Old]\r\n"
      u"\r\n"
      u"[HKEY_CLASSES_ROOT]\r\n"
      u"\r\n";
  const auto written = WriteRegFile(file);
  ASSERT_TRUE(written.ok()) << Narrow(written.error().message);
  // The byte-order mark, then "Wi", each character low byte first; CR LF as 0D 00 0A 00.
  const Bytes start = {0xFF, 0xFE, 0x57, 0x00, 0x69, 0x00};
  ASSERT_GE(written->size(), start.size());
  EXPECT_TRUE(std::equal(start.begin(), start.end(), written->begin()));
  // The last key's line end and the blank line after it, checked from the back: CR LF twice.
  const Bytes end = {0x0D, 0x00, 0x0A, 0x00, 0x0D, 0x00, 0x0A, 0x00};
  EXPECT_TRUE(std::equal(end.rbegin(), end.rend(), written->rbegin()));
  // Decoded, the text starts with U+FEFF. The byte comparison after it shows that Utf16's default
  // also writes that mark.
  EXPECT_EQ(FromUnits(UnitsFromLittleEndian(*written).value()), L"\uFEFF" + FromUnits(expected));
  EXPECT_EQ(*written, Utf16(expected));
}

TEST(RegFileWrite, AnEmptyFileIsTheHeaderAlone) {
  const auto written = WriteRegFile(RegFile{});
  ASSERT_TRUE(written.ok());
  // Only the header and its blank line, which parse back to no keys.
  EXPECT_EQ(*written, Utf16(u"Windows Registry Editor Version 5.00\r\n\r\n"));
  const auto parsed = ParseRegFile(*written);
  ASSERT_TRUE(parsed.ok());
  EXPECT_TRUE(parsed->keys.empty());
}

TEST(RegFileWrite, RefusesWhatNoLineCanHold) {
  const std::vector<std::pair<const char*, RegKey>> cases = {
      {"line feed in a key", {RegRoot::CurrentUser, L"Software\\a\nb", false, {}}},
      {"empty component", {RegRoot::CurrentUser, L"Software\\\\b", false, {}}},
      {"leading backslash", {RegRoot::CurrentUser, L"\\Software", false, {}}},
      {"trailing backslash", {RegRoot::CurrentUser, L"Software\\", false, {}}},
      {"values under a deletion", {RegRoot::CurrentUser, L"Software", true, {{L"v", true, {}}}}},
  };
  for (const auto& [label, key] : cases) {
    SCOPED_TRACE(label);
    RegFile file;
    // The bad key follows a good one, and the whole file is refused with a message. Paths may hold
    // no line feed and no empty component (which includes a leading or trailing backslash), and a
    // deleted key may carry no values.
    file.keys = {{RegRoot::CurrentUser, L"Software\\Fine", false, {{L"v", false, Dword(1)}}}, key};
    const auto written = WriteRegFile(file);
    ASSERT_FALSE(written.ok());
    EXPECT_FALSE(written.error().message.empty());
  }
  // A file the reader would refuse for its size is not written.
  RegFile big;
  // Each binary byte is written as "ab," (three units, six bytes in UTF-16), so kMaxRegFileBytes /
  // 6 data bytes alone fill the limit. The header, name and wrapping push the file past it.
  big.keys = {{RegRoot::CurrentUser,
               L"Software",
               false,
               {{L"b", false, Raw(ValueType::Binary, Bytes(kMaxRegFileBytes / 6, 0xAB))}}}};
  EXPECT_FALSE(WriteRegFile(big).ok());
}

// The round trip covers names with '=', ']', ';', '@' or a line feed, lone surrogates, blanks and
// tabs, odd or empty string data, DWORDs of the wrong length, big-endian and unknown types, and a
// key ending in ']'. Keys must return with the same root, path and deletion flag, and values with
// the same name, type and bytes.
TEST(RegFileWrite, EveryValueReadsBackAsItWas) {
  RegFile file;
  std::vector<RegValue> values = {
      {L"", false, Text(L"default")},
      {L"text", false, Text(L"Gr\u00fc\u00dfe \u65e5\u672c \"quoted\" \\ back\\slash\\")},
      {L"\u00e9t\u00e9 \U0001F600", false, Text(L"\U0001F600\U0010FFFF")},
      {L"lone surrogate", false, Utf16Value(ValueType::String, u"\xD800x\xDC00\0"sv)},
      {L"empty", false, Text(L"")},
      {L"tab and blanks", false, Text(L" \t leading and trailing \t ")},
      {L"CR", false, Text(L"a\rb")},
      {L"odd", false, Raw(ValueType::String, {0x41})},
      {L"no bytes", false, Raw(ValueType::String, {})},
      {L"expand", false, Utf16Value(ValueType::ExpandString, u"%TEMP%\\x\0"sv)},
      {L"multi", false, Utf16Value(ValueType::MultiString, u"a\0\u00e9\0\0"sv)},
      {L"dword 0", false, Dword(0)},
      {L"dword max", false, Dword(0xFFFFFFFF)},
      {L"long dword", false, Raw(ValueType::Dword, {1, 2, 3, 4, 5})},
      {L"big-endian", false, Raw(ValueType::DwordBigEndian, {0, 0, 0, 1})},
      {L"qword", false, Raw(ValueType::Qword, {1, 2, 3, 4, 5, 6, 7, 8})},
      {L"binary", false, Raw(ValueType::Binary, Bytes(300, 0x5A))},
      {L"none", false, Raw(ValueType::None, {0})},
      {L"type ffffffff", false, RawValue{0xFFFFFFFFu, {1, 2}}},
      {L"gone", true, {}},
      {L"with = and ] and ; and @", false, Text(L"v")},
      {L"line\nfeed", false, Dword(3)},
  };
  file.keys.push_back(
      {RegRoot::CurrentUser, L"Software\\Gr\u00fc\u00dfe \U0001F600", false, values});
  file.keys.push_back({RegRoot::LocalMachine, L"SOFTWARE\\Policies\\k]", false, {}});
  file.keys.push_back({RegRoot::Users, L".DEFAULT", true, {}});
  const auto written = WriteRegFile(file);
  ASSERT_TRUE(written.ok()) << Narrow(written.error().message);
  const auto parsed = ParseRegFile(*written);
  ASSERT_TRUE(parsed.ok()) << parsed.error().line << ": " << Narrow(parsed.error().message);
  EXPECT_EQ(parsed->format, RegFormat::Version5);
  ASSERT_EQ(parsed->keys.size(), file.keys.size());
  for (std::size_t k = 0; k < file.keys.size(); ++k) {
    EXPECT_EQ(parsed->keys[k].root, file.keys[k].root);
    EXPECT_EQ(parsed->keys[k].key, file.keys[k].key);
    EXPECT_EQ(parsed->keys[k].remove, file.keys[k].remove);
  }
  const auto& read = parsed->keys[0].values;
  ASSERT_EQ(read.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(Narrow(values[i].name));
    EXPECT_EQ(read[i].name, values[i].name);
    EXPECT_EQ(read[i].remove, values[i].remove);
    if (!values[i].remove) {
      EXPECT_EQ(read[i].value.data, values[i].value.data);
      EXPECT_EQ(read[i].value.type, values[i].value.type);
    }
  }
}

// Hex lists of every length after names of many lengths: no line wider than 80 columns,
// unless the name alone makes it so, and the bytes read back.
TEST(RegFileWrite, HexListsWrapBefore80ColumnsAndReadBack) {
  // Name lengths 1, 8, … 78 and sizes 0 to 90 put a wrap at every position. The bytes i × 37 (mod
  // 256) let a shifted or dropped byte show.
  for (std::size_t name_length = 1; name_length <= 80; name_length += 7) {
    for (std::size_t size = 0; size <= 90; ++size) {
      Bytes data(size);
      for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 37);
      RegFile file;
      file.keys = {{RegRoot::CurrentUser,
                    L"k",
                    false,
                    {{std::wstring(name_length, L'n'), false, Raw(ValueType::Binary, data)}}}};
      const auto written = WriteRegFile(file);
      ASSERT_TRUE(written.ok());
      const std::wstring text = FromUnits(UnitsFromLittleEndian(*written).value());
      std::size_t start = 0;
      for (std::size_t end = text.find(L"\r\n"); end != std::wstring::npos;
           start = end + 2, end = text.find(L"\r\n", start)) {
        const std::wstring_view line(text.data() + start, end - start);
        // The value's first line holds the quoted name, '=', "hex:", then at least one byte
        // (with its comma and a backslash) when there is any.
        const bool first = line.find(L"=hex:") != std::wstring_view::npos;
        // A first line may pass 80 only when the quoted name (name_length + 2), '=', "hex:" and
        // one byte with its comma and backslash (4 units) already do. For a name of 78 that is 78
        // + 2 + 1 + 4 + 4 = 89.
        EXPECT_LE(line.size(), first ? std::max<std::size_t>(80, name_length + 2 + 1 + 4 + 4) : 80)
            << name_length << " " << size;
      }
      const auto parsed = ParseRegFile(*written);
      ASSERT_TRUE(parsed.ok()) << name_length << " " << size;
      EXPECT_EQ(parsed->keys.at(0).values.at(0).value.data, data);
    }
  }
}

}  // namespace
}  // namespace mf::formats
