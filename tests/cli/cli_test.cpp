// The console program natively, over the in-memory registry: every verb, every exit code and
// every kind of bad input, each shown by what the registry holds afterwards.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/exit_code.h"
#include "cli_fixture.h"
#include "formats/utf8.h"
#include "registry/recording_store.h"
#include "registry/value_text.h"
#include "tweaks/computer_settings_catalogue.h"
#include "tweaks/setting_access.h"

namespace mf::test {
namespace {

namespace exit_code = cli::exit_code;

// Joins the shared fixture, which supplies RunCli, PutText, the in-memory store and its journal as
// used below, with a gtest test so that TEST_F and TEST_P can both use it.
struct Cli : CliFixture, ::testing::Test {};

// A Group Policy file of the user half that sets the browser's window title to 70,000 bytes.
std::string BigPolicyFile() {
  // Writes each UTF-16 unit as two bytes, low byte first; a literal passed as a view stops at its
  // first NUL, so no terminator is added.
  const auto units = [](std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
      out.push_back(static_cast<char>(c & 0xFF));
      out.push_back(static_cast<char>(c >> 8));
    }
    return out;
  };
  // Four bytes, least significant first: 70,000 (0x11170) comes out as 0x70, 0x11, 0x01, 0x00.
  const auto number = [](std::uint32_t n) {
    return std::string{static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                       static_cast<char>(n >> 24)};
  };
  // The data counts its two final NUL bytes, which end the text as one UTF-16 unit of zero, so
  // both the size field and the refusal say 70,000 bytes.
  std::string data(70000, 'x');
  data[69998] = data[69999] = '\0';
  // The signature and the number 1, then one bracketed entry of key, value name, type number 1,
  // size and data, with UTF-16 semicolons between them; the 16-unit view supplies the key's
  // terminating NUL, a ';', the 12-unit name, its NUL and the next ';'.
  return "PReg" + number(1) + units(u"[Software\\Microsoft\\Internet Explorer\\Main") +
         units(std::u16string_view(u"\0;Window Title\0;", 16)) + number(1) + units(u";") +
         number(static_cast<std::uint32_t>(data.size())) + units(u";") + data + units(u"]");
}

// ---- bad input: a clear message, exit 2, and no change at all

struct BadInput {
  // The words after the program's name, handed to RunCli as they stand.
  std::vector<std::wstring> args;
  // Matched with find, so a case names only the telling part of the message.
  std::wstring says;  // on standard error
};

class BadInputTest : public Cli, public ::testing::WithParamInterface<BadInput> {};

// Every file is written before each case, so any case may name any of them; the missing.json case
// relies on that name never being written.
TEST_P(BadInputTest, IsRefusedWithAMessageAndChangesNothing) {
  PutText(L"empty.json", "");
  // A UTF-8 byte order mark followed only by whitespace counts as empty too.
  PutText(L"blank.json", "\xEF\xBB\xBF  \r\n");
  // 3 << 20 is 3,145,728 spaces, three times the 1,048,576-byte limit that the message names.
  PutText(L"big.json", std::string(3 << 20, ' '));
  // The colon between the id and "on" is missing on the third line, and the parser reports this as
  // bad.json:3:47.
  PutText(L"bad.json",
          "{\n  \"marrowfen\": 1,\n  \"settings\": {\"computer.disable-shutdown\" \"on\"}\n}");
  // Only format 1 is accepted.
  PutText(L"newer.json", R"({"marrowfen": 2, "settings": {}})");
  // Without the "marrowfen" key, the file is not taken for a profile at all.
  PutText(L"not-ours.json", R"({"settings": {}})");
  PutText(L"extra-key.json", R"({"marrowfen": 1, "settings": {}, "comment": "x"})");
  // The first, known entry is refused along with the misspelt one: a file is applied whole or not
  // at all.
  PutText(
      L"unknown-id.json",
      R"({"marrowfen": 1, "settings": {"computer.disable-shutdown": "on", "user.disable-taskmanager": "on"}})");
  // The percent setting takes a JSON number, so neither true nor the text "10" is read as one.
  PutText(L"wrong-kind.json", R"({"marrowfen": 1, "settings": {"misc.recycle-bin-size": true}})");
  PutText(L"word.json", R"({"marrowfen": 1, "settings": {"computer.disable-shutdown": "yes"}})");
  PutText(L"percent-text.json", R"({"marrowfen": 1, "settings": {"misc.recycle-bin-size": "10"}})");
  PutText(L"percent-high.json", R"({"marrowfen": 1, "settings": {"misc.recycle-bin-size": 101}})");
  // A duplicate key is refused as an error, so neither of the two values is applied.
  PutText(L"twice.json",
          R"({"marrowfen": 1, "settings": {"ie.start-page": "a", "ie.start-page": "b"}})");
  // A version 5 file in UTF-16 whose keys lie outside the settings; the message names the value it
  // meets.
  PutText(L"foreign.reg",
          Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n"
                    u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Installer]\r\n"
                    u"\"DisableMSI\"=dword:00000002\r\n\r\n"
                    u"[HKEY_CURRENT_USER\\Software\\Elsewhere]\r\n"
                    u"\"Run\"=\"calc.exe\"\r\n"));
  // An 8-bit REGEDIT4 file; deleting a whole key is refused outright.
  PutText(L"key-deletion.reg", "REGEDIT4\r\n\r\n[-HKEY_CURRENT_USER\\Software\\Policies]\r\n");
  // Nine hex digits overflow a 32-bit dword; counting from 1, the value is on the file's fourth
  // line, as undo's message says.
  PutText(L"bad-line.reg",
          "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n\"x\"=dword:123456789\r\n");
  // Valid profile text with the wrong extension: apply asks for .json and undo asks for .reg,
  // judging by the name alone.
  PutText(L"profile.txt", R"({"marrowfen": 1, "settings": {}})");
  // Values the programs could not read back, a profile nested far too deep, and files whose
  // text or types are not what they say.
  const std::string title(32769, 'x');
  PutText(L"long-title.json",
          R"({"marrowfen": 1, "settings": {"ie.window-title": ")" + title + "\"}}");
  // The same oversized title, reached through a .reg file instead.
  std::u16string big_reg =
      u"Windows Registry Editor Version 5.00\r\n\r\n"
      u"[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main]\r\n"
      u"\"Window Title\"=\"";
  big_reg.append(32769, u'x');
  PutText(L"big-value.reg", Utf16File(big_reg + u"\"\r\n"));
  // The path puts the file under User, matching the user half that its content sets.
  PutText(L"User\\Registry.pol", BigPolicyFile());
  // The two objects and the '[' at columns 50 to 64 give a depth of 17 at column 64, the first
  // point past 16, which is where the expected message points.
  PutText(L"deep.json", R"({"marrowfen": 1, "settings": {"ie.window-title": )" +
                            std::string(20000, '[') + std::string(20000, ']') + "}}");
  // A UTF-16LE byte order mark followed by five bytes: "{", "}" and one lone byte, an odd count
  // that cannot complete a UTF-16 unit.
  PutText(L"odd.json", std::string_view("\xFF\xFE{\0}\0 ", 7));
  // hex(ffffffff) asks for type number 0xFFFFFFFF, which the message prints in decimal as
  // 4294967295.
  PutText(L"type.reg",
          Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n"
                    u"[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                    u"System]\r\n\"DisableTaskmgr\"=hex(ffffffff):01,00,00,00\r\n"));
  // A version 5 header over 8-bit text; the byte 0xE9 on the fourth line is where the reader says
  // the file should be UTF-16.
  PutText(L"latin1.reg",
          "Windows Registry Editor Version 5.00\r\n\r\n"
          "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main]\r\n"
          "\"Window Title\"=\"Caf\xe9\"\r\n");
  // Inside the quoted name, the .reg escapes \r and \n become a real CR LF, so the name holds text
  // that looks like a new key line; the message must show it as <U+...> codes on one line.
  PutText(L"fake-line.reg",
          "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Elsewhere]\r\n"
          "\"x]\\r\\n[HKEY_LOCAL_MACHINE\\\\Software\\\\Fake]\"=dword:1\r\n");

  // On a failed check, out and err are printed so that the message can be read.
  const Ran ran = RunCli(GetParam().args);
  EXPECT_EQ(ran.exit, exit_code::kBadInput) << Narrow(ran.out) << Narrow(ran.err);
  EXPECT_NE(ran.err.find(GetParam().says), std::wstring::npos) << Narrow(ran.err);
  // An empty journal means the store saw no write at all, not even of the valid parts.
  EXPECT_TRUE(store.journal().empty());
  // Errors go only to standard error, and standard output stays empty.
  EXPECT_TRUE(ran.out.empty()) << Narrow(ran.out);
}

// Ids are matched exactly: Computer.Disable-Shutdown is unknown and is answered with the
// lower-case id as a suggestion.
INSTANTIATE_TEST_SUITE_P(
    Cli, BadInputTest,
    ::testing::Values(
        // usage (cli_usage_test.cpp has every fault of a command line)
        BadInput{{}, L"no verb given"}, BadInput{{L"frobnicate"}, L"frobnicate"},
        BadInput{{L"get"}, L"a setting id"}, BadInput{{L"list", L"extra"}, L"extra"},
        BadInput{{L"apply"}, L"a file"}, BadInput{{L"set", L"--dry", L"a=b"}, L"--dry"},
        BadInput{{L"apply", L"a.json", L"b.json"}, L"takes one operand, a file, not 2"},
        // unknown ids, with the closest known ones
        BadInput{{L"get", L"computer.disable-shutdwn"}, L"did you mean computer.disable-shutdown"},
        BadInput{{L"describe", L"disable-task-manager"}, L"user.disable-task-manager"},
        BadInput{{L"set", L"Computer.Disable-Shutdown=on"}, L"computer.disable-shutdown"},
        BadInput{{L"get", L"zzzzzz"}, L"marrowfen-cli list"},
        // values of the wrong kind; one bad assignment stops the good ones too
        BadInput{{L"set", L"computer.disable-shutdown"}, L"is not ID=VALUE"},
        BadInput{{L"set", L"computer.disable-shutdown=yes"}, L"takes on or off"},
        BadInput{{L"set", L"misc.recycle-bin-size=101"}, L"from 0 to 100"},
        BadInput{{L"set", L"misc.recycle-bin-size=-1"}, L"from 0 to 100"},
        BadInput{{L"set", L"misc.recycle-bin-size=1e2"}, L"from 0 to 100"},
        BadInput{{L"set", L"user.disable-task-manager=on", L"nope=on"}, L"\"nope\""},
        BadInput{{L"set", L"ie.start-page=a", L"ie.start-page=b"}, L"two different values"},
        // files
        BadInput{{L"apply", L"missing.json"}, L"cannot be read"},
        BadInput{{L"apply", L"empty.json"}, L"empty"},
        BadInput{{L"check", L"blank.json"}, L"empty"},
        BadInput{{L"apply", L"big.json"}, L"larger than 1048576 bytes"},
        BadInput{{L"apply", L"bad.json"}, L"bad.json:3:47: syntax error"},
        BadInput{{L"check", L"bad.json"}, L"bad.json:3:47"},
        BadInput{{L"apply", L"newer.json"}, L"format 2"},
        BadInput{{L"apply", L"not-ours.json"}, L"not a Marrowfen profile"},
        BadInput{{L"apply", L"extra-key.json"}, L"unknown key \"comment\""},
        BadInput{{L"apply", L"unknown-id.json"}, L"did you mean user.disable-task-manager"},
        BadInput{{L"apply", L"wrong-kind.json"}, L"from 0 to 100, not true"},
        BadInput{{L"apply", L"word.json"}, L"takes on or off"},
        BadInput{{L"apply", L"percent-text.json"}, L"from 0 to 100, not \"10\""},
        BadInput{{L"apply", L"percent-high.json"}, L"not 101"},
        BadInput{{L"apply", L"twice.json"}, L"\"ie.start-page\" is given twice"},
        BadInput{{L"apply", L"foreign.reg"}, L"HKEY_CURRENT_USER\\Software\\Elsewhere\\Run"},
        BadInput{{L"apply", L"key-deletion.reg"},
                 L"[-HKEY_CURRENT_USER\\Software\\Policies] (a key deletion)"},
        BadInput{{L"undo", L"bad-line.reg"}, L"bad-line.reg: The file was not read: line 4"},
        BadInput{{L"apply", L"profile.txt"}, L".json"},
        BadInput{{L"undo", L"profile.txt"}, L".reg"},
        BadInput{{L"export", L"settings.txt"}, L".json"}, BadInput{{L"undo"}, L"nothing to undo"},
        // what the programs could not read back, from every input
        BadInput{{L"set", L"ie.window-title=" + std::wstring(32769, L'x')},
                 L"ie.window-title takes a text of at most 32,768 characters"},
        BadInput{{L"apply", L"long-title.json"}, L"65,540 bytes, more than the 65,538 bytes"},
        BadInput{{L"apply", L"big-value.reg"}, L"Window Title is given 65,540 bytes"},
        BadInput{{L"apply", L"User\\Registry.pol"}, L"Window Title is given 70,000 bytes"},
        // bounded and well-formed input
        BadInput{{L"apply", L"deep.json"}, L"deep.json:1:64: the JSON nests deeper than 16"},
        BadInput{{L"check", L"deep.json"}, L"nests deeper than 16"},
        BadInput{{L"apply", L"odd.json"}, L"half a character"},
        BadInput{{L"apply", L"type.reg"}, L"DisableTaskmgr is given as type 4294967295"},
        BadInput{{L"apply", L"latin1.reg"}, L"line 4: a version 5 file is UTF-16"},
        // names from a file or the command line stay on their line
        BadInput{{L"apply", L"fake-line.reg"},
                 L"Elsewhere\\x<U+005D><U+000D><U+000A><U+005B>HKEY_LOCAL_MACHINE\\Software\\Fake<"
                 L"U+005D>"},
        BadInput{{L"get", L"bad\r\n[id]"}, L"unknown setting \"bad<U+000D><U+000A>[id]\""}));

// ---- the help, the version, and what --json and --quiet do

TEST_F(Cli, HelpListsTheVerbsAndExitCodes) {
  const Ran ran = RunCli({L"--help"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess);
  // The trailing spaces keep a 70 inside some other number or word from satisfying the check.
  for (const wchar_t* word :
       {L"list", L"get", L"describe", L"set", L"export", L"apply", L"check", L"undo", L"--json",
        L"--quiet", L"3010", L"70    ", L"administrator"}) {
    EXPECT_NE(ran.out.find(word), std::wstring::npos) << Narrow(word);
  }
  // A verb's own help, here apply's, names the options that only it takes.
  EXPECT_NE(RunCli({L"apply", L"--help"}).out.find(L"--dry-run"), std::wstring::npos);
}

TEST_F(Cli, VersionIsTheResourcesVersion) {
  const Ran ran = RunCli({L"--version"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess);
  // Exactly the version and one newline, with no program name or label.
  EXPECT_EQ(ran.out, L"9.8.7\n");
}

TEST_F(Cli, JsonOutputIsOneDocumentEvenForAnError) {
  // The cases put --json before and after the verb, include a failing set, and include a non-ASCII
  // value that must survive the UTF-8 conversion.
  for (const auto& args : std::vector<std::vector<std::wstring>>{
           {L"list", L"--json"},
           {L"--json", L"get", L"ie.start-page", L"misc.recycle-bin-size"},
           {L"--json", L"set", L"nope=on", L"ie.start-page=x=y"},
           {L"set", L"--json", L"ie.start-page=\u00e9t\u00e9"},
           {L"--json", L"describe", L"user.disable-task-manager"}}) {
    const Ran ran = RunCli(args);
    const std::string out = formats::ToUtf8(ran.out);
    nlohmann::json doc;
    ASSERT_NO_THROW(doc = nlohmann::json::parse(out)) << out;
    // The document repeats the process's exit code and carries "errors" exactly when that code is
    // not 0.
    EXPECT_EQ(doc["exit_code"], ran.exit) << out;
    EXPECT_EQ(doc.contains("errors"), ran.exit != 0) << out;
  }
  // One entry per catalogue setting, in catalogue order, checked id by id.
  const auto list = nlohmann::json::parse(formats::ToUtf8(RunCli({L"list", L"--json"}).out));
  ASSERT_EQ(list["settings"].size(), tweaks::AllSettings().size());
  for (std::size_t i = 0; i < tweaks::AllSettings().size(); ++i) {
    EXPECT_EQ(list["settings"][i]["id"], Narrow(tweaks::AllSettings()[i].id));
  }
}

TEST_F(Cli, QuietPrintsOnlyErrors) {
  // A successful quiet run prints nothing on either stream, yet the store holds the 1 that the
  // setting writes.
  Ran ran = RunCli({L"--quiet", L"set", L"user.disable-task-manager=on"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess);
  EXPECT_EQ(ran.out + ran.err, L"");
  EXPECT_EQ(Show(Value(kTaskmgr)), Show(Dword(1)));
  // -q is the short form; a refused value still reaches standard error, named in the message.
  ran = RunCli({L"set", L"-q", L"user.disable-task-manager=maybe"});
  EXPECT_EQ(ran.exit, exit_code::kBadInput);
  EXPECT_EQ(ran.out, L"");
  EXPECT_NE(ran.err.find(L"maybe"), std::wstring::npos);
}

}  // namespace
}  // namespace mf::test
