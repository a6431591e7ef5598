/*
 * Checks UpdateGptIni, which rewrites a gpt.ini so that its Version line counts on and the machine
 * and user extension-name lines list the registry extension for each half that changed. Each test
 * passes bytes through Update and compares the whole output as text. The cases cover a missing
 * file, an existing file whose other lines must survive, the sorting and merging of bracketed GUID
 * lists, the two 16-bit counters packed in Version, odd layouts and line ends, and UTF-16 input.
 */
#include "formats/gpt_ini.h"

#include <gtest/gtest.h>

#include "test_text.h"

#include <string>
#include <vector>

namespace mf::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the text byte for byte, so 8-bit test strings such as "\xe9" pass through unchanged. An
// error's wide characters are copied into a narrow string after "refused: ", so a refusal shows
// its message in a failure and can never equal an expected file.
std::string Update(std::string_view current, GptChanges changed) {
  const Bytes in(current.begin(), current.end());
  const auto out = UpdateGptIni(in, changed);
  if (!out) return "refused: " + std::string(out.error().begin(), out.error().end());
  return {out->begin(), out->end()};
}

// GptChanges takes the machine flag first and the user flag second, as the expected Versions show:
// a machine change adds 1 and a user change adds 65536.
constexpr GptChanges kMachine{true, false};
constexpr GptChanges kUser{false, true};
constexpr GptChanges kBoth{true, true};
constexpr GptChanges kNeither{false, false};

// kRegistryMachine is the bracket the machine line gains and kRegistryUser the one the user line
// gains; they share the first GUID and differ only in the second.
const std::string kRegistryMachine =
    "[{35378EAC-683F-11D2-A89A-00C04FBBCFA2}{D02B1F72-3407-48AE-BA88-E8213C6761F1}]";
const std::string kRegistryUser =
    "[{35378EAC-683F-11D2-A89A-00C04FBBCFA2}{D02B1F73-3407-48AE-BA88-E8213C6761F1}]";
// Security settings, sorted after the registry extension.
const std::string kSecurity =
    "[{827D319E-6EAC-11D2-A4EA-00C04F79F83A}{803E14A0-B4FB-11D0-A0D0-00A0C90F574B}]";
// The core extension's bracket, sorted before it.
const std::string kCore =
    "[{00000000-0000-0000-0000-000000000000}{79F92669-4224-476C-9C5C-6EFB4D87DF4A}]";

// With no current file, the result is a new [General] section with CR LF line ends. Version is
// machine + 65536 × user, so both halves give 65537, and an extension line is written only for a
// half that changed; kNeither still writes Version=0.
TEST(GptIni, ANewFileForEachHalfThatChanged) {
  const std::vector<std::pair<GptChanges, std::string>> cases = {
      {kMachine, "[General]\r\nVersion=1\r\ngPCMachineExtensionNames=" + kRegistryMachine + "\r\n"},
      {kUser, "[General]\r\nVersion=65536\r\ngPCUserExtensionNames=" + kRegistryUser + "\r\n"},
      {kBoth, "[General]\r\nVersion=65537\r\ngPCMachineExtensionNames=" + kRegistryMachine +
                  "\r\ngPCUserExtensionNames=" + kRegistryUser + "\r\n"},
      {kNeither, "[General]\r\nVersion=0\r\n"},
  };
  for (const auto& [changed, expected] : cases) {
    EXPECT_EQ(Update("", changed), expected);
  }
}

// A policy object's gpt.ini with other extensions, other keys and another section; only the
// three owned lines vary.
std::string ExistingFile(const std::string& machine, const std::string& version,
                         const std::string& user) {
  // The machine line comes before Version, displayName holds the 8-bit byte 0xE9, and a later
  // section has its own Version=77, so the tests check that field order, 8-bit text and lines
  // outside [General] come back untouched.
  return "[General]\r\ngPCMachineExtensionNames=" + machine + "\r\nVersion=" + version +
         "\r\ngPCUserExtensionNames=" + user +
         "\r\ngPCFunctionalityVersion=2\r\ndisplayName=Caf\xe9 policy\r\n\r\n[Other]\r\n"
         "Version=77\r\n";
}

// From Version=3 (machine 3, user 0): a machine change gives 4, a user change 65539 (65536 + 3),
// and both give 65540; kNeither returns the input as it was. The registry bracket sorts ahead of
// kSecurity. The user line's registry bracket gains the second GUID inside the same bracket rather
// than as a second bracket.
TEST(GptIni, AnExistingFileKeepsItsOtherExtensionsAndLines) {
  // The user half lists the registry extension with another tool.
  const std::string registry_other_tool =
      "[{35378EAC-683F-11D2-A89A-00C04FBBCFA2}{0F6B957E-509E-11D1-A7CC-0000F87571E3}]";
  const std::string registry_both_tools =
      "[{35378EAC-683F-11D2-A89A-00C04FBBCFA2}{0F6B957E-509E-11D1-A7CC-0000F87571E3}"
      "{D02B1F73-3407-48AE-BA88-E8213C6761F1}]";
  const std::string current = ExistingFile(kSecurity, "3", registry_other_tool);
  const std::vector<std::pair<GptChanges, std::string>> cases = {
      {kMachine, ExistingFile(kRegistryMachine + kSecurity, "4", registry_other_tool)},
      {kUser, ExistingFile(kSecurity, "65539", registry_both_tools)},
      {kBoth, ExistingFile(kRegistryMachine + kSecurity, "65540", registry_both_tools)},
      {kNeither, current},
  };
  for (const auto& [changed, expected] : cases) {
    EXPECT_EQ(Update(current, changed), expected);
  }
}

// Each case changes only the machine line, so Version always goes 1 → 2. The expected lists show
// that GUIDs are matched regardless of case and written upper case, that brackets are ordered by
// their first GUID (kCore, registry, kSecurity), and that the registry extension appears once, its
// tool GUIDs merged into one bracket in order. Any text that is not a whole bracket of well-formed
// GUIDs is dropped, and an empty or blank list ends as the registry bracket alone.
TEST(GptIni, ExtensionNamesStaySortedWithoutDuplicates) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      // Already listed, in lower case: one bracket, upper case.
      {"[{35378eac-683f-11d2-a89a-00c04fbbcfa2}{d02b1f72-3407-48ae-ba88-e8213c6761f1}]",
       kRegistryMachine},
      // Unsorted brackets and the registry extension twice.
      {kSecurity + kRegistryMachine + kCore + kRegistryMachine,
       kCore + kRegistryMachine + kSecurity},
      // The registry extension listed with another tool in a second bracket: merged.
      {kRegistryMachine + "[{35378EAC-683F-11D2-A89A-00C04FBBCFA2}"
                          "{0F6B957E-509E-11D1-A7CC-0000F87571E3}]",
       "[{35378EAC-683F-11D2-A89A-00C04FBBCFA2}{0F6B957E-509E-11D1-A7CC-0000F87571E3}"
       "{D02B1F72-3407-48AE-BA88-E8213C6761F1}]"},
      // Text that is no bracket of GUIDs is dropped; the well-formed brackets stay.
      {"garbage" + kSecurity +
           "[{35378EAC-683F-11D2-A89A-00C04FBBCFA2}junk{not-a-guid}]"
           "[{12345678-1234}][unclosed",
       kRegistryMachine + kSecurity},
      {"", kRegistryMachine},
      {"   ", kRegistryMachine},
  };
  for (const auto& [listed, expected] : cases) {
    SCOPED_TRACE(listed);
    EXPECT_EQ(
        Update("[General]\r\nVersion=1\r\ngPCMachineExtensionNames=" + listed + "\r\n", kMachine),
        "[General]\r\nVersion=2\r\ngPCMachineExtensionNames=" + expected + "\r\n");
  }
}

// The machine counter is the low 16 bits of Version and the user counter the high 16. A counter
// that passes 65535 goes on at 1, skipping 0, and the other half is kept. For example, 131071 is
// 0x0001FFFF (user 1, machine 65535): a machine change gives 0x00010001, a user change 0x0002FFFF.
// Text that is not a number, or is negative or wider than 32 bits, counts as 0.
TEST(GptIni, EachHalfCountsOnWithinItsOwn16Bits) {
  struct Case {
    std::string version;
    GptChanges changed;
    std::uint32_t expected;
  };
  const std::vector<Case> cases = {
      {"0", kMachine, 1},
      {"5", kUser, 0x00010005},
      {"65535", kMachine, 1},             // the machine half goes on with 1, not 0
      {"4294901760", kUser, 0x00010000},  // user 65535 -> 1
      {"4294967295", kBoth, 0x00010001},  // both 65535
      {"131071", kMachine, 0x00010001},   // user 1, machine 65535: the user half stays
      {"131071", kUser, 0x0002FFFF},      // the machine half stays
      {"65536", kNeither, 65536},
      {" 12 ", kMachine, 13},   // blanks around the number
      {"12abc", kMachine, 13},  // the leading digits, as Windows reads them
      {"abc", kMachine, 1},     // no number: 0
      {"-3", kMachine, 1},
      {"", kUser, 0x00010000},
      {"4294967296", kMachine, 1},  // beyond 32 bits: 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // The input uses LF only. The new value is the text between "Version=" (8 characters) and the
    // next LF.
    const std::string out = Update("[General]\nVersion=" + c.version + "\n", c.changed);
    const auto at = out.find("Version=");
    ASSERT_NE(at, std::string::npos);
    const auto end = out.find('\n', at);
    EXPECT_EQ(out.substr(at + 8, end - at - 8), std::to_string(c.expected));
  }
}

// The expected texts show where things go. Version is rewritten in place, or added as the
// section's first line, and the extension line follows it. A [General] that is missing is appended
// at the end of the file. Duplicate Version and extension lines fold into the first ones. Stray
// text, lines without a key, later sections and a second [General] are copied as they were.
TEST(GptIni, OddFiles) {
  struct Case {
    const char* label;
    std::string current;
    GptChanges changed;
    std::string expected;
  };
  const std::string machine_line = "gPCMachineExtensionNames=" + kRegistryMachine;
  const std::vector<Case> cases = {
      {"no [General] section, LF, no final line end", "[Other]\nx=1", kMachine,
       "[Other]\nx=1\n[General]\nVersion=1\n" + machine_line + "\n"},
      {"lines before any section and garbage in the section",
       "stray line\r\n[General]\r\n!!garbage\r\nVersion=2\r\n= no key\r\n", kMachine,
       "stray line\r\n[General]\r\n!!garbage\r\nVersion=3\r\n" + machine_line + "\r\n= no key\r\n"},
      {"section header in another case, blanks around names", "  [ general ]  \n version = 7\n",
       kMachine, "  [ general ]  \nVersion=8\n" + machine_line + "\n"},
      {"no Version line: added at the top of the section",
       "[General]\r\ndisplayName=x\r\n[Next]\r\ny=2\r\n", kMachine,
       "[General]\r\nVersion=1\r\n" + machine_line + "\r\ndisplayName=x\r\n[Next]\r\ny=2\r\n"},
      {"a section after [General] gets nothing", "[General]\n[Next]\nVersion=9\n", kUser,
       "[General]\nVersion=65536\ngPCUserExtensionNames=" + kRegistryUser +
           "\n[Next]\nVersion=9\n"},
      {"duplicate lines merge into the first",
       "[General]\r\nVersion=4\r\ngPCMachineExtensionNames=" + kSecurity +
           "\r\nVersion=9\r\ngpcmachineextensionnames=" + kCore + "\r\n",
       kMachine,
       "[General]\r\nVersion=5\r\ngPCMachineExtensionNames=" + kCore + kRegistryMachine +
           kSecurity + "\r\n"},
      {"the section is the last line, without a line end", "[General]", kMachine,
       "[General]\r\nVersion=1\r\n" + machine_line + "\r\n"},
      {"Version is the last line, without a line end", "[General]\nVersion=1", kUser,
       "[General]\nVersion=65537\ngPCUserExtensionNames=" + kRegistryUser + "\n"},
      {"mixed line ends are kept, new lines take CR LF", "[General]\nVersion=1\r\nx=\xff\n",
       kMachine, "[General]\nVersion=2\r\n" + machine_line + "\r\nx=\xff\n"},
      {"a second [General] section is left alone",
       "[General]\r\nVersion=1\r\n[General]\r\nVersion=50\r\n", kMachine,
       "[General]\r\nVersion=2\r\n" + machine_line + "\r\n[General]\r\nVersion=50\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Update(c.current, c.changed), c.expected);
  }
}

// displayName holds two characters beyond 8 bits. A machine change lifts Version from 65536 to
// 65537, and the appended line must be encoded as UTF-16 like the rest, with CR LF.
TEST(GptIni, Utf16FilesStayUtf16) {
  const Bytes in = test::Utf16(u"[General]\r\ndisplayName=\u65e5\u672c\r\nVersion=65536\r\n");
  const Bytes expected = test::Utf16(
      u"[General]\r\ndisplayName=\u65e5\u672c\r\nVersion=65537\r\ngPCMachineExtensionNames="
      u"[{35378EAC-683F-11D2-A89A-00C04FBBCFA2}{D02B1F72-3407-48AE-BA88-E8213C6761F1}]\r\n");
  const auto out = UpdateGptIni(in, kMachine);
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(*out, expected);
}

// A UTF-16 file of an odd number of bytes ends in half a character: it is refused rather than
// written back a byte short. The same odd byte in an 8-bit file is only a character.
TEST(GptIni, Utf16CutInHalfIsRefused) {
  Bytes odd = test::Utf16(u"[General]\r\nVersion=3\r\n");
  odd.push_back(0x41);
  const auto refused = UpdateGptIni(odd, kMachine);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find(L"half a character"), std::wstring::npos);
  // With kNeither nothing changes, so the output is the input with its trailing 'A' and no final
  // line end.
  EXPECT_EQ(Update("[General]\r\nVersion=3\r\nA", kNeither), "[General]\r\nVersion=3\r\nA");
}

}  // namespace
}  // namespace mf::formats
