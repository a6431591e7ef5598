// Reading a resource script's string table and its id header without the resource compiler.
#include "support/string_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace mf::explain {
namespace {

// IDS_BIG sits at the top of the 16-bit id range; the refusal of 65536 further down marks that
// range as the limit.
const IdNames kNames{{"IDS_ONE", 1}, {"IDS_TWO", 2}, {"IDS_BIG", 0xFFFF}};

TEST(StringTable, ReadsEntriesAsTheResourceCompilerDoes) {
  const std::string script =
      "// comment\n"
      "#pragma code_page(65001)\n"
      "#include \"ids.h\"\n"
      "#define NOT_READ \\\n"
      "  STILL_NOT_READ\n"
      "STRINGTABLE\n"
      "LANGUAGE 0x09, 0x01  /* English */\n"
      "BEGIN\n"
      "  IDS_ONE, \"Say \"\"no\"\" to C:\\\\Temp\"\n"
      "  IDS_TWO \"tab\\there\\nnext\"  // no comma\n"
      "  7, L\"caf\xC3\xA9 \xF0\x9D\x84\x9E\"\n"
      "  0x10, \"\"\n"
      "END\n"
      "STRINGTABLE { IDS_BIG, \"last\" }\n";
  const auto table = ParseStringTable(script, kNames);
  ASSERT_TRUE(table) << table.error().line << ": " << table.error().message;
  // A doubled quote reads as one quote and a doubled backslash as one backslash; the hex id 0x10
  // becomes 16, and the empty text is still kept as an entry.
  const StringMap expected{{1, L"Say \"no\" to C:\\Temp"},
                           {2, L"tab\there\nnext"},
                           {7, L"caf\u00E9 \U0001D11E"},
                           {16, L""},
                           {0xFFFF, L"last"}};
  EXPECT_EQ(*table, expected);
  // One code point above U+FFFF is a surrogate pair where wchar_t has 16 bits.
  EXPECT_EQ(table->at(7).size(), sizeof(wchar_t) == 2 ? 7u : 6u);
}

TEST(StringTable, RefusesWhatItCannotReadWithTheLine) {
  struct Case {
    const char* script;
    std::size_t line;
    const char* says;
  };
  // Entry faults report the entry's own line and an unclosed comment the line it opens on, while a
  // missing END or BEGIN is reported at the line after the input's last. In the second case, 1
  // repeats IDS_ONE's number.
  const Case cases[] = {
      {"STRINGTABLE\nBEGIN\n IDS_NONE, \"x\"\nEND\n", 3, "not defined"},
      {"STRINGTABLE\nBEGIN\n IDS_ONE, \"x\"\n 1, \"y\"\nEND\n", 4, "has a text already"},
      {"STRINGTABLE\nBEGIN\n IDS_ONE, \"open\nEND\n", 3, "past the end of its line"},
      {"STRINGTABLE\nBEGIN\n IDS_ONE, \"a\\qb\"\nEND\n", 3, "backslash"},
      {"STRINGTABLE\nBEGIN\n IDS_ONE, \"\xC3\x28\"\nEND\n", 3, "UTF-8"},
      {"STRINGTABLE\nBEGIN\n IDS_ONE, \"\xED\xA0\x80\"\nEND\n", 3, "UTF-8"},  // a surrogate
      {"STRINGTABLE\nBEGIN\n IDS_ONE, \"\xC0\xAF\"\nEND\n", 3, "UTF-8"},      // overlong
      {"STRINGTABLE\nBEGIN\n IDS_ONE, \"x\"\n/* open\n", 4, "comment"},
      {"STRINGTABLE\nBEGIN\n IDS_ONE, \"x\"\n", 4, "without END"},
      {"STRINGTABLE\nLANGUAGE 9, 1\n", 3, "without BEGIN"},
      {"\n1 ICON \"x.ico\"\n", 2, "only STRINGTABLE"},
      {"STRINGTABLE\nBEGIN\n 65536, \"x\"\nEND\n", 3, "not a number"},
      {"STRINGTABLE\nBEGIN\n IDS_ONE, x\nEND\n", 3, "quoted text"},
      {"STRINGTABLE\nBEGIN\n IDS_ONE, \"a\x01\"\nEND\n", 3, "control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const auto table = ParseStringTable(c.script, kNames);
    ASSERT_FALSE(table);
    EXPECT_EQ(table.error().line, c.line);
    EXPECT_NE(table.error().message.find(c.says), std::string::npos) << table.error().message;
  }
}

// Quoted pieces on one line, narrow or L-prefixed, are joined into one text; an escaped quote
// reads as a quote just as a doubled quote does.
TEST(StringTable, JoinsPiecesOfOneLineAndReadsTheIdsAScriptDefines) {
  const std::string script =
      "#define NAMED 12\n"
      "STRINGTABLE\n{\n"
      "  NAMED, \"tab\\there\" \" and more\"  L\" and wide\"\n"
      "  13, \"a \\\"quoted\\\" word\"\n"
      "}\n";
  // ParseIdHeader receives the whole script and must pass over its table lines, giving NAMED the
  // number 12 for the table parse that follows.
  const auto names = ParseIdHeader(script);
  ASSERT_TRUE(names) << names.error().message;
  const auto table = ParseStringTable(script, *names);
  ASSERT_TRUE(table) << table.error().line << ": " << table.error().message;
  EXPECT_EQ(*table, (StringMap{{12, L"tab\there and more and wide"}, {13, L"a \"quoted\" word"}}));
  // A piece on the next line is not part of the text: it stands where an id should.
  const auto split = ParseStringTable("STRINGTABLE\n{\n  1, \"one\"\n  \"two\"\n}\n", kNames);
  ASSERT_FALSE(split);
  EXPECT_EQ(split.error().line, 4u);
}

TEST(StringTable, HeaderGivesTheDefinedNumbers) {
  const auto names = ParseIdHeader(
      "// ids\n#pragma once\n#ifndef GUARD\n#define GUARD\n"
      "#define IDS_A 1000\n  #  define IDS_B 0x3E9  // the next\n#endif\n");
  ASSERT_TRUE(names) << names.error().message;
  EXPECT_EQ(*names, (IdNames{{"IDS_A", 1000}, {"IDS_B", 1001}}));

  struct Case {
    const char* header;
    std::size_t line;
    const char* says;
  };
  // A name may not repeat, two names may not share a number, and a value must be one number within
  // range: 70000 is refused in the same way as a name.
  const Case bad[] = {
      {"#define IDS_A 1\n#define IDS_A 2\n", 2, "defined twice"},
      {"#define IDS_A 1\n#define IDS_B 1\n", 2, "has the number of 'IDS_A'"},
      {"#define IDS_A OTHER\n", 1, "not defined as a number"},
      {"// x\n#define IDS_A 70000\n", 2, "not defined as a number"},
      {"#define IDS_A 1 + 1\n", 1, "more after the number"},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.header);
    const auto parsed = ParseIdHeader(c.header);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().line, c.line);
    EXPECT_NE(parsed.error().message.find(c.says), std::string::npos) << parsed.error().message;
  }
}

TEST(StringTable, LoadingNamesTheFileThatFailed) {
  // The path sits beside the real header but names no file, so the failure comes from opening it;
  // the error must carry that path whichever argument it was passed as.
  const auto missing = std::filesystem::path(MF_SETTINGS_TEXT_IDS).parent_path() / "no-such.rc";
  const auto loaded = LoadStringTable(missing, MF_SETTINGS_TEXT_IDS);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().file, missing);
  EXPECT_FALSE(LoadStringTable(MF_SETTINGS_TEXT_RC, missing));
}

TEST(StringTable, TableTextsGiveTheEmptyTextForAnUnknownId) {
  // An id absent from the table gives the empty text instead of an error.
  const TableTexts texts({{5, L"five"}});
  EXPECT_EQ(texts.Text(5), L"five");
  EXPECT_EQ(texts.Text(6), L"");
}

}  // namespace
}  // namespace mf::explain
