// The browser launcher: program path and command line from the registry's handler value,
// the address as one safe argument, and the launch through a recording process starter.
#include "browser/launcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "browser/command_line.h"
#include "registry/memory_store.h"

namespace mf::browser {
namespace {

const std::wstring kAddress = L"http://example.test/donate.php";

struct TrimCase {
  const char* label;
  std::wstring text;
  std::wstring expected;
};

// TrimAfterLastExe finds the last "exe" in any letter case and keeps one character more, or the
// whole text when "exe" ends it, and gives empty text when there is none. For "exexe!!" the last
// match starts at index 2 and ends at 5, so the first six characters "exexe!" come back.
TEST(TrimAfterLastExe, CutsOneCharacterAfterTheLastExe) {
  const std::vector<TrimCase> cases = {
      {"quoted path keeps its closing quote", L"\"C:\\Apps\\Web\\browser.exe\" -x",
       L"\"C:\\Apps\\Web\\browser.exe\""},
      {"unquoted path keeps the blank after it", L"C:\\Apps\\Web\\browser.exe -x",
       L"C:\\Apps\\Web\\browser.exe "},
      {"exe at the end gives the whole text", L"C:\\Apps\\Web\\browser.exe",
       L"C:\\Apps\\Web\\browser.exe"},
      {"the last exe wins", L"C:\\a\\b.exe -x C:\\y.exe z", L"C:\\a\\b.exe -x C:\\y.exe "},
      {"upper case", L"\"C:\\APPS\\WEB\\BROWSER.EXE\"", L"\"C:\\APPS\\WEB\\BROWSER.EXE\""},
      {"mixed case", L"C:\\a\\b.eXe -x", L"C:\\a\\b.eXe "},
      {"exe alone", L"exe", L"exe"},
      {"overlapping exe", L"exexe!!", L"exexe!"},
      {"no exe", L"C:\\Apps\\Web\\browser.com -x", L""},
      {"shorter than exe", L"ex", L""},
      {"empty", L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(TrimAfterLastExe(c.text), c.expected);
  }
}

// handler_value is the registry text, program is what ProgramPathFromHandler must take out of it,
// and command_line is what BuildCommandLine must make of that program with kAddress.
struct HandlerCase {
  const char* label;
  std::wstring handler_value;
  std::wstring program;
  std::optional<std::wstring> command_line;  // for kAddress; nullopt: refused
};

// The expected line is the program in quotation marks, one blank, then kAddress as it stands,
// because it has no character that EncodeAddress changes.
std::wstring Line(const std::wstring& program) {
  return L"\"" + program + L"\" " + kAddress;
}

// Only the program path is kept from the handler: its options and "%1" never reach the command
// line. An empty program and a batch script (.cmd or .bat in any case, even with trailing dots)
// both give nullopt. When no path ends in a program file name, the TrimAfterLastExe cut is used:
// "C:\exe\browser.com -x" keeps "C:\exe\", and that is still accepted.
TEST(ProgramPathAndCommandLine, FromEveryKindOfHandlerValue) {
  const std::wstring web = L"C:\\Apps\\Web\\browser.exe";
  const std::vector<HandlerCase> cases = {
      // The worked examples; the program path is now quoted on the command line.
      {"quoted, with options", L"\"" + web + L"\" -- \"%1\"", web, Line(web)},
      {"unquoted, with options", web + L" -- %1", web, Line(web)},
      {"unquoted, alone", web, web, Line(web)},
      // Was iexplore.exe: "exe" matches in any letter case.
      {"quoted, upper case", L"\"C:\\APPS\\WEB\\BROWSER.EXE\"", L"C:\\APPS\\WEB\\BROWSER.EXE",
       Line(L"C:\\APPS\\WEB\\BROWSER.EXE")},
      // Was C:\Program: an unquoted path is no longer cut at its first space.
      {"unquoted, spaces in the path", L"C:\\Program Files\\Web\\browser.exe -x",
       L"C:\\Program Files\\Web\\browser.exe", Line(L"C:\\Program Files\\Web\\browser.exe")},
      // Was C:\a\b.exe" -x "C:\y.exe: an "exe" in the options no longer spoils the path.
      {"quoted, exe in the options", L"\"C:\\a\\b.exe\" -x \"C:\\y.exe\"", L"C:\\a\\b.exe",
       Line(L"C:\\a\\b.exe")},
      {"unquoted, exe in the options", L"C:\\a\\b.exe -x C:\\y.exe", L"C:\\a\\b.exe",
       Line(L"C:\\a\\b.exe")},
      // Was iexplore.exe: blanks before the value are skipped.
      {"quoted after a space", L" \"C:\\Web Apps\\browser.exe\" -x", L"C:\\Web Apps\\browser.exe",
       Line(L"C:\\Web Apps\\browser.exe")},
      {"unquoted, .exe inside a folder name", L"C:\\Apps\\Setup.exe.d\\browser.exe -x",
       L"C:\\Apps\\Setup.exe.d\\browser.exe", Line(L"C:\\Apps\\Setup.exe.d\\browser.exe")},
      {"unquoted after a space and a tab", L" \t" + web + L" -x", web, Line(web)},
      {"tab before the options", web + L"\t-x", web, Line(web)},
      {"unquoted, trailing dot", L"C:\\Program Files\\a.exe. -x", L"C:\\Program Files\\a.exe.",
       Line(L"C:\\Program Files\\a.exe.")},
      // Values from which no program path can be taken: the launcher falls back.
      {"empty", L"", L"", std::nullopt},
      {"blanks only", L"  \t", L"", std::nullopt},
      {"opening quotation mark alone", L"\"" + web + L" -x", L"", std::nullopt},
      {"empty quotation marks", L"\"\" -x", L"", std::nullopt},
      {"no exe at all", L"C:\\Apps\\Web\\browser -x", L"", std::nullopt},
      // Without a program file name the old cut still applies.
      {"exe only inside a folder name", L"C:\\exe\\browser.com -x", L"C:\\exe\\",
       Line(L"C:\\exe\\")},
      // Taken, but never started.
      {"quoted batch script", L"\"C:\\Tools\\open.cmd\" %1", L"C:\\Tools\\open.cmd", std::nullopt},
      {"batch script with a trailing dot", L"\"C:\\Tools\\open.BAT.\" %1", L"C:\\Tools\\open.BAT.",
       std::nullopt},
      // Was iexplore.exe: an unquoted script is named, so it is refused like a quoted one.
      {"unquoted batch script", L"C:\\Tools\\open.bat %1", L"C:\\Tools\\open.bat", std::nullopt},
      {"unquoted batch script, spaces, trailing dots", L"C:\\My Tools\\open.Cmd.. %1",
       L"C:\\My Tools\\open.Cmd..", std::nullopt},
      {"unquoted batch script before an exe", L"C:\\x\\open.cmd -x C:\\y.exe", L"C:\\x\\open.cmd",
       std::nullopt},
      {"quotation mark inside an unquoted path", L"C:\\a\"b.exe -x", L"C:\\a\"b.exe", std::nullopt},
  };
  // BuildCommandLine gets the path ProgramPathFromHandler actually returned, so a wrong path shows
  // up in both checks.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::wstring program = ProgramPathFromHandler(c.handler_value);
    EXPECT_EQ(program, c.program);
    EXPECT_EQ(BuildCommandLine(program, kAddress), c.command_line);
  }
}

// Full means a letter, a colon and a slash or backslash, or two leading backslashes.
// "C:browser.exe" is relative to the drive's current folder, "\Web" to the current drive's root,
// and "1:" has no drive letter.
TEST(IsFullPath, OnlyPathsFromADriveOrAServer) {
  const std::vector<std::pair<std::wstring, bool>> cases = {
      {L"C:\\Web\\browser.exe", true},
      {L"z:/Web/browser.exe", true},
      {L"\\\\server\\share\\b.exe", true},
      {L"\\\\?\\C:\\b.exe", true},
      {L"iexplore.exe", false},
      {L"Web\\browser.exe", false},
      {L"\\Web\\browser.exe", false},
      {L"C:browser.exe", false},
      {L"C:", false},
      {L"1:\\b.exe", false},
      {L".\\iexplore.exe", false},
      {L"", false},
  };
  for (const auto& [path, full] : cases)
    EXPECT_EQ(IsFullPath(path), full) << ::testing::PrintToString(path);
}

TEST(IsWebAddress, HttpAndHttpsOnly) {
  const std::vector<std::pair<std::wstring, bool>> cases = {
      {L"http://example.test/", true},
      {L"HTTPS://example.test/a b", true},
      {L"https://", false},
      {L"ftp://example.test/", false},
      {L"file:///C:/x.exe", false},
      {L"C:\\Windows\\notepad.exe", false},
      {L" http://example.test/", false},
      {L"", false},
  };
  for (const auto& [address, web] : cases)
    EXPECT_EQ(IsWebAddress(address), web) << ::testing::PrintToString(address);
}

// argument is what EncodeAddress must return; nullopt means the address is refused.
struct AddressCase {
  const char* label;
  std::wstring address;
  std::optional<std::wstring> argument;  // nullopt: refused
};

// Blanks, quotation marks, characters below 0x20 and 0x7F become "%" plus two upper-case hex
// digits (a quotation mark, 0x22, gives %22). Percent signs, backslashes and non-ASCII characters
// pass unchanged. An address that starts with "-" or "/" is refused as an option, but " -x" starts
// with a blank, so it becomes "%20-x" and is accepted.
TEST(EncodeAddress, GivesOneArgumentWithoutBlanksOrQuotationMarks) {
  const std::vector<AddressCase> cases = {
      {"plain address unchanged", kAddress, kAddress},
      {"each space becomes %20", L"http://example.test/a b c", L"http://example.test/a%20b%20c"},
      {"quotation marks", L"http://example.test/?q=\"a b\"", L"http://example.test/?q=%22a%20b%22"},
      {"quote that would close and add an argument", L"http://x/\" -new \"C:\\evil",
       L"http://x/%22%20-new%20%22C:\\evil"},
      {"control characters and NUL", std::wstring(L"a\tb\nc\rd") + L'\0' + L"e\x7F",
       L"a%09b%0Ac%0Dd%00e%7F"},
      {"percent, backslash, non-ASCII unchanged", L"http://x/%41\\\u00e9\u4e2d",
       L"http://x/%41\\\u00e9\u4e2d"},
      {"leading space is encoded, so not an option", L" -x", L"%20-x"},
      {"empty", L"", L""},
      {"dash option refused", L"--user-data-dir=C:\\x", std::nullopt},
      {"slash option refused", L"/safe-mode", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto argument = EncodeAddress(c.address);
    EXPECT_EQ(argument, c.argument);
    if (!argument) continue;
    // No character in the result can end the argument, split it in two or open a quoted part.
    for (const wchar_t ch : *argument) {
      EXPECT_TRUE(ch != L'"' && ch != L' ' && ch >= 0x20 && ch != 0x7F) << int(ch);
    }
    // Even with a blank in the program's folder, the command line is the quoted program plus the
    // encoded argument.
    EXPECT_EQ(BuildCommandLine(L"C:\\Web Apps\\browser.exe", c.address),
              L"\"C:\\Web Apps\\browser.exe\" " + *argument);
  }
}

// The system as the launcher sees it: a few environment variables and existing files, and
// a record of every program started and every address handed to the system.
class FakeSystem final : public ProcessStarter {
 public:
  struct Call {
    std::wstring program;  // empty for an address handed to the system
    std::wstring command_line;
  };
  // Every start is recorded, and it succeeds unless a test sets answer to a failure.
  LaunchResult Start(const std::wstring& program,
                     const std::wstring& command_line) noexcept override {
    calls.push_back({program, command_line});
    return answer;
  }
  // The address goes into command_line, and the empty program marks the call as the system's
  // handling.
  LaunchResult OpenWebAddress(const std::wstring& address) noexcept override {
    calls.push_back({{}, address});
    return answer;
  }
  // Each "%name%" of a known variable is replaced. The search goes on after the inserted value, so
  // a value that holds its own token is not expanded again. Unknown names stay as written, and the
  // result is never nullopt.
  std::optional<std::wstring> ExpandEnvironment(std::wstring_view text) noexcept override {
    std::wstring out(text);
    for (const auto& [name, value] : variables) {
      const std::wstring token = L"%" + name + L"%";
      for (auto at = out.find(token); at != std::wstring::npos; at = out.find(token, at)) {
        out.replace(at, token.size(), value);
        at += value.size();
      }
    }
    return out;
  }
  // A path counts as a file only if it is listed in files exactly, letter case included.
  bool IsFile(const std::wstring& path) noexcept override {
    return std::find(files.begin(), files.end(), path) != files.end();
  }

  std::vector<Call> calls;
  LaunchResult answer{true, {}};
  // ProgramFiles expands to the folder that kInstalledIe lies under.
  std::vector<std::pair<std::wstring, std::wstring>> variables = {
      {L"ProgramFiles", L"C:\\Program Files"}};
  std::vector<std::wstring> files;
};

// Default value of this key under ClassesRoot is the handler the launcher reads first.
const std::wstring kCommandKey = L"http\\shell\\open\\command";
// Default value here under LocalMachine is IEXPLORE.EXE's registration, the second step.
const std::wstring kAppPathsKey =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE";
const std::wstring kInstalledIe = L"C:\\Program Files\\Internet Explorer\\iexplore.exe";

// Marked ExpandString, the launcher expands the text through ExpandEnvironment. Plain text is used
// as it is stored.
registry::RawValue Expandable(std::wstring_view text) {
  return {static_cast<std::uint32_t>(registry::ValueType::ExpandString),
          registry::StringBytes(text)};
}
registry::RawValue Plain(std::wstring_view text) {
  return {static_cast<std::uint32_t>(registry::ValueType::String), registry::StringBytes(text)};
}

// Cases in a loop start again by assigning a fresh MemoryStore to store_ instead of building a new
// fixture.
class OpenUrlTest : public ::testing::Test {
 protected:
  void SetHandler(const std::wstring& value) {
    store_.PutString(registry::Hive::ClassesRoot, kCommandKey, L"", value);
  }
  LaunchResult Open(const std::wstring& address) {
    return OpenUrlInDefaultBrowser(gateway_, system_, address);
  }

  registry::MemoryStore store_;
  registry::Gateway gateway_{store_};
  FakeSystem system_;
};

// The handler's "-- \"%1\"" is dropped and the address's blank becomes %20. The started program is
// the unquoted path, while the command line quotes it.
TEST_F(OpenUrlTest, StartsTheRegisteredBrowserOnceWithTheEncodedAddress) {
  SetHandler(L"\"C:\\Web Apps\\browser.exe\" -- \"%1\"");
  const auto result = Open(L"http://example.test/a b");
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.reason, L"");
  ASSERT_EQ(system_.calls.size(), 1u);
  EXPECT_EQ(system_.calls[0].program, L"C:\\Web Apps\\browser.exe");
  EXPECT_EQ(system_.calls[0].command_line,
            L"\"C:\\Web Apps\\browser.exe\" http://example.test/a%20b");
}

// Cases of this kind differ only in what the registry holds and which files exist.
struct FallbackCase {
  const char* label;
  std::optional<registry::RawValue> handler;    // nullopt: no value
  std::optional<registry::RawValue> app_paths;  // IEXPLORE.EXE's registration
  std::vector<std::wstring> files;              // files that exist
  std::wstring started;                         // the program started; empty: the address
};                                              // was handed to the system

// Nothing is ever started by a bare name: a program that is not a full path, a registration
// that names no existing file, and a missing installation each give way to the next step.
TEST_F(OpenUrlTest, WithoutAProgramInTheHandlerStartsIexploreByFullPathOrAsksTheSystem) {
  const std::wstring registered = L"C:\\IE\\iexplore.exe";
  // A DWORD handler (type 4) names no program. An unquoted registration with blanks is used whole.
  // "iexplore.exe" exists as a file but is no full path, so the installed copy is used. A batch
  // script or a bare folder is refused, and the address goes to the system.
  const std::vector<FallbackCase> cases = {
      {"no handler, registered",
       std::nullopt,
       Plain(L"\"" + registered + L"\""),
       {registered},
       registered},
      {"DWORD handler, registration unquoted with spaces",
       registry::RawValue{4, {1, 0, 0, 0}},
       Plain(kInstalledIe),
       {kInstalledIe},
       kInstalledIe},
      {"no exe in the handler, registration expandable",
       Plain(L"C:\\Apps\\Web\\browser -x"),
       Expandable(L"%ProgramFiles%\\Internet Explorer\\iexplore.exe"),
       {kInstalledIe},
       kInstalledIe},
      {"bare name in the handler, registered file missing",
       Plain(L"browser.exe %1"),
       Plain(registered),
       {kInstalledIe},
       kInstalledIe},
      {"relative handler, bare registration",
       Plain(L"\"Web\\browser.exe\" %1"),
       Plain(L"iexplore.exe"),
       {L"iexplore.exe", kInstalledIe},
       kInstalledIe},
      {"registration names a batch script",
       std::nullopt,
       Plain(L"C:\\IE\\iexplore.cmd"),
       {L"C:\\IE\\iexplore.cmd"},
       L""},
      {"nothing installed", std::nullopt, std::nullopt, {}, L""},
      {"registration is a folder path only", std::nullopt, Plain(L"C:\\IE\\"), {L"C:\\IE\\"}, L""},
  };
  // Store, files and calls are reset so each case sees only its own registry and its own launch.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    store_ = registry::MemoryStore{};
    if (c.handler) store_.Put(registry::Hive::ClassesRoot, kCommandKey, L"", *c.handler);
    if (c.app_paths) store_.Put(registry::Hive::LocalMachine, kAppPathsKey, L"", *c.app_paths);
    system_.files = c.files;
    system_.calls.clear();

    EXPECT_TRUE(Open(L"http://example.test/a b").ok);
    ASSERT_EQ(system_.calls.size(), 1u);
    // An empty name means OpenWebAddress was called, with the encoded address alone and no
    // quotation marks.
    EXPECT_EQ(system_.calls[0].program, c.started);
    EXPECT_EQ(system_.calls[0].command_line,
              c.started.empty() ? L"http://example.test/a%20b"
                                : L"\"" + c.started + L"\" http://example.test/a%20b");
  }
}

TEST_F(OpenUrlTest, ExpandableHandlerIsExpandedForTheLauncherOnly) {
  store_.Put(registry::Hive::ClassesRoot, kCommandKey, L"",
             Expandable(L"\"%ProgramFiles%\\Browser\\browser.exe\" \"%1\""));
  EXPECT_TRUE(Open(kAddress).ok);
  ASSERT_EQ(system_.calls.size(), 1u);
  // The program comes from FakeSystem's ProgramFiles variable, while the stored text keeps its
  // "%ProgramFiles%".
  EXPECT_EQ(system_.calls[0].program, L"C:\\Program Files\\Browser\\browser.exe");
  // The pages' text rule is unchanged: the value reads as stored.
  EXPECT_EQ(gateway_.ReadValueText(kHandlerPath),
            L"\"%ProgramFiles%\\Browser\\browser.exe\" \"%1\"");
  // Plain text is never expanded: "%ProgramFiles%\..." is no full path, so it is not started.
  SetHandler(L"\"%ProgramFiles%\\Browser\\browser.exe\" \"%1\"");
  system_.calls.clear();
  // With no registration and no files, the unexpanded path is no full path, so the address goes to
  // the system.
  EXPECT_TRUE(Open(kAddress).ok);
  ASSERT_EQ(system_.calls.size(), 1u);
  EXPECT_EQ(system_.calls[0].program, L"");
  EXPECT_EQ(system_.calls[0].command_line, kAddress);
}

// The starter's reason comes back unchanged, and there is exactly one attempt: a failed start does
// not fall back to another program.
TEST_F(OpenUrlTest, FailedStartComesBackWithItsReason) {
  SetHandler(L"\"C:\\Gone\\browser.exe\" %1");
  system_.answer = {false, L"the browser C:\\Gone\\browser.exe could not be started (error 2)"};
  const auto result = Open(kAddress);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.reason, system_.answer.reason);
  EXPECT_EQ(system_.calls.size(), 1u);
}

// reason_names are parts the reason must contain: the refused name and a word for why.
TEST_F(OpenUrlTest, RefusedProgramOrAddressStartsNothingAndSaysWhy) {
  struct Refusal {
    const char* label;
    std::optional<std::wstring> handler;
    std::wstring address;
    std::vector<std::wstring> reason_names;
  };
  const std::vector<Refusal> cases = {
      {"quoted batch script",
       L"\"C:\\Tools\\open.cmd\" %1",
       kAddress,
       {L"C:\\Tools\\open.cmd", L"batch script"}},
      {"unquoted batch script",
       L"C:\\Tools\\open.bat %1",
       kAddress,
       {L"C:\\Tools\\open.bat", L"batch script"}},
      {"address like an option",
       L"\"C:\\Web Apps\\browser.exe\" %1",
       L"--disable-web-security",
       {L"--disable-web-security", L"option"}},
      // Without a browser, only a web address goes to the system: it would open a file or
      // start a program for anything else.
      {"no browser, a program path",
       std::nullopt,
       L"C:\\Windows\\notepad.exe",
       {L"C:\\Windows\\notepad.exe", L"no web address"}},
      {"no browser, a file address",
       std::nullopt,
       L"file:///C:/x.bat",
       {L"file:///C:/x.bat", L"no web address"}},
  };
  // The store is reset but calls is not, so the single check after the loop covers every case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    store_ = registry::MemoryStore{};
    if (c.handler) SetHandler(*c.handler);
    const auto result = Open(c.address);
    EXPECT_FALSE(result.ok);
    for (const auto& name : c.reason_names) {
      EXPECT_NE(result.reason.find(name), std::wstring::npos)
          << ::testing::PrintToString(result.reason);
    }
  }
  // None of the refusals started a program or reached the system.
  EXPECT_TRUE(system_.calls.empty());
}

}  // namespace
}  // namespace mf::browser
