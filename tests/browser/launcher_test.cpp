// The browser launcher: program path and command line from the registry's handler value,
// the address as one safe argument, and the launch through a recording process starter.
#include "browser/launcher.h"

#include <gtest/gtest.h>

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

struct HandlerCase {
  const char* label;
  std::wstring handler_value;
  std::wstring program;
  std::optional<std::wstring> command_line;  // for kAddress; nullopt: refused
};

std::wstring Line(const std::wstring& program) {
  return L"\"" + program + L"\" " + kAddress;
}

TEST(ProgramPathAndCommandLine, FromEveryKindOfHandlerValue) {
  const std::wstring web = L"C:\\Apps\\Web\\browser.exe";
  const std::wstring ie = L"iexplore.exe";
  const std::vector<HandlerCase> cases = {
      // The worked examples; the program path is now quoted on the command line.
      {"quoted, with options", L"\"" + web + L"\" -- \"%1\"", web, Line(web)},
      {"unquoted, with options", web + L" -- %1", web, Line(web)},
      {"unquoted, alone", web, web, Line(web)},
      {"empty", L"", ie, Line(ie)},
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
      // Values from which no program path can be taken.
      {"blanks only", L"  \t", ie, Line(ie)},
      {"opening quotation mark alone", L"\"" + web + L" -x", ie, Line(ie)},
      {"empty quotation marks", L"\"\" -x", ie, Line(ie)},
      {"no exe at all", L"C:\\Apps\\Web\\browser -x", ie, Line(ie)},
      // Without a ".exe" file name the old cut still applies.
      {"exe only inside a folder name", L"C:\\exe\\browser.com -x", L"C:\\exe\\",
       Line(L"C:\\exe\\")},
      // Taken, but never started.
      {"quoted batch script", L"\"C:\\Tools\\open.cmd\" %1", L"C:\\Tools\\open.cmd", std::nullopt},
      {"batch script with a trailing dot", L"\"C:\\Tools\\open.BAT.\" %1", L"C:\\Tools\\open.BAT.",
       std::nullopt},
      {"quotation mark inside an unquoted path", L"C:\\a\"b.exe -x", L"C:\\a\"b.exe", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::wstring program = ProgramPathFromHandler(c.handler_value);
    EXPECT_EQ(program, c.program);
    EXPECT_EQ(BuildCommandLine(program, kAddress), c.command_line);
  }
}

struct AddressCase {
  const char* label;
  std::wstring address;
  std::optional<std::wstring> argument;  // nullopt: refused
};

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
    for (const wchar_t ch : *argument) {
      EXPECT_TRUE(ch != L'"' && ch != L' ' && ch >= 0x20 && ch != 0x7F) << int(ch);
    }
    EXPECT_EQ(BuildCommandLine(L"C:\\Web Apps\\browser.exe", c.address),
              L"\"C:\\Web Apps\\browser.exe\" " + *argument);
  }
}

// Records every start and answers with a given result.
class RecordingStarter final : public ProcessStarter {
 public:
  struct Call {
    std::wstring program;
    std::wstring command_line;
  };
  LaunchResult Start(const std::wstring& program,
                     const std::wstring& command_line) noexcept override {
    calls.push_back({program, command_line});
    return answer;
  }
  std::vector<Call> calls;
  LaunchResult answer{true, {}};
};

class OpenUrlTest : public ::testing::Test {
 protected:
  void SetHandler(const std::wstring& value) {
    store_.PutString(registry::Hive::ClassesRoot, L"http\\shell\\open\\command", L"", value);
  }
  LaunchResult Open(const std::wstring& address) {
    return OpenUrlInDefaultBrowser(gateway_, starter_, address);
  }

  registry::MemoryStore store_;
  registry::Gateway gateway_{store_};
  RecordingStarter starter_;
};

TEST_F(OpenUrlTest, StartsTheRegisteredBrowserOnceWithTheEncodedAddress) {
  SetHandler(L"\"C:\\Web Apps\\browser.exe\" -- \"%1\"");
  const auto result = Open(L"http://example.test/a b");
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.reason, L"");
  ASSERT_EQ(starter_.calls.size(), 1u);
  EXPECT_EQ(starter_.calls[0].program, L"C:\\Web Apps\\browser.exe");
  EXPECT_EQ(starter_.calls[0].command_line,
            L"\"C:\\Web Apps\\browser.exe\" http://example.test/a%20b");
}

TEST_F(OpenUrlTest, MissingOrWronglyTypedHandlerFallsBackToIexplore) {
  for (const bool seeded : {false, true}) {
    SCOPED_TRACE(seeded ? "DWORD value" : "no value");
    if (seeded) store_.PutDword(registry::Hive::ClassesRoot, L"http\\shell\\open\\command", L"", 1);
    starter_.calls.clear();
    EXPECT_TRUE(Open(kAddress).ok);
    ASSERT_EQ(starter_.calls.size(), 1u);
    EXPECT_EQ(starter_.calls[0].program, L"iexplore.exe");
    EXPECT_EQ(starter_.calls[0].command_line, L"\"iexplore.exe\" " + kAddress);
  }
}

TEST_F(OpenUrlTest, FailedStartComesBackWithItsReason) {
  SetHandler(L"\"C:\\Gone\\browser.exe\" %1");
  starter_.answer = {false, L"the browser C:\\Gone\\browser.exe could not be started (error 2)"};
  const auto result = Open(kAddress);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.reason, starter_.answer.reason);
  EXPECT_EQ(starter_.calls.size(), 1u);
}

TEST_F(OpenUrlTest, RefusedProgramOrAddressStartsNothingAndSaysWhy) {
  SetHandler(L"\"C:\\Tools\\open.cmd\" %1");
  auto result = Open(kAddress);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.reason.find(L"C:\\Tools\\open.cmd"), std::wstring::npos) << result.reason;
  EXPECT_NE(result.reason.find(L"batch script"), std::wstring::npos) << result.reason;

  SetHandler(L"\"C:\\Web Apps\\browser.exe\" %1");
  result = Open(L"--disable-web-security");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.reason.find(L"--disable-web-security"), std::wstring::npos) << result.reason;

  EXPECT_TRUE(starter_.calls.empty());
}

}  // namespace
}  // namespace mf::browser
