// The launcher against real processes: a copy of the stand-in browser in a folder whose name
// has a space, and a decoy at the path that Windows would try first if the program path were
// not quoted ("...\Web.exe" for "...\Web Apps\browser.exe").
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "browser/launcher.h"
#include "browser/win32_process_starter.h"
#include "registry/memory_store.h"

namespace mf::browser {
namespace {

// One line of the stand-in browser's log.
struct Launch {
  // Fields of one log line, separated by tabs: the module that ran, its show command as a number,
  // and its command line.
  std::wstring module;
  std::wstring show;
  std::wstring command_line;
};

// The first call sizes the result and the second fills it. Empty input returns early because a
// zero length makes the conversion fail.
std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
  return out;
}

std::string ReadFileBytes(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
  CloseHandle(file);
  return bytes;
}

std::wstring ExpandOrEmpty(const wchar_t* text) {
  wchar_t out[MAX_PATH];
  const DWORD size = ExpandEnvironmentStringsW(text, out, MAX_PATH);
  // The count includes the terminating null, hence size - 1. A count above MAX_PATH means the
  // buffer was too small, and the result is empty.
  return size > 0 && size <= MAX_PATH ? std::wstring(out, size - 1) : std::wstring();
}

registry::RawValue StringValue(DWORD type, const std::wstring& text) {
  return {type, registry::StringBytes(text)};
}

// Ordinal comparison that ignores letter case, since the logged module path need not match our
// spelling's case.
bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

class Win32LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    const DWORD size = GetTempPathW(MAX_PATH + 1, temp);
    ASSERT_GT(size, 0u);
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Process id and test name keep each test's folder apart from other tests and runs.
    // GetTempPathW's result already ends in a backslash.
    root_ = std::wstring(temp, size) + L"mf-browser-" + std::to_wstring(GetCurrentProcessId()) +
            L"-" + Wide(test) + L"\\";
    // The decoy sits at the first space of the browser's path; that space must be ours.
    if (root_.find(L' ') != std::wstring::npos) {
      // An empty root_ makes TearDown skip all deletion.
      root_.clear();
      GTEST_SKIP() << "the temp folder's path has a space";
    }
    browser_ = root_ + L"Web Apps\\browser.exe";
    // Unquoted, CreateProcess reads "...\Web Apps\browser.exe" as "...\Web" plus options and tries
    // "...\Web.exe" first.
    decoy_ = root_ + L"Web.exe";
    log_ = root_ + L"launches.log";

    wchar_t self[MAX_PATH];
    const DWORD self_size = GetModuleFileNameW(nullptr, self, MAX_PATH);
    ASSERT_GT(self_size, 0u);
    std::wstring fake(self, self_size);
    // fake_browser.exe is expected beside the test program.
    fake = fake.substr(0, fake.rfind(L'\\') + 1) + L"fake_browser.exe";

    ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr)) << GetLastError();
    ASSERT_TRUE(CreateDirectoryW((root_ + L"Web Apps").c_str(), nullptr)) << GetLastError();
    // With TRUE, CopyFileW fails on an existing file, so leftovers of an earlier run stop setup
    // instead of being reused.
    ASSERT_TRUE(CopyFileW(fake.c_str(), browser_.c_str(), TRUE)) << GetLastError();
    ASSERT_TRUE(CopyFileW(fake.c_str(), decoy_.c_str(), TRUE)) << GetLastError();
    ASSERT_TRUE(SetEnvironmentVariableW(L"MF_FAKE_BROWSER_LOG", log_.c_str()));
  }

  void TearDown() override {
    SetEnvironmentVariableW(L"MF_FAKE_BROWSER_LOG", nullptr);
    if (root_.empty()) return;
    // A started copy may still be on its way out and hold its exe: retry for a while.
    std::vector<std::wstring> files = {browser_, decoy_, log_};
    files.insert(files.end(), planted_.begin(), planted_.end());
    // Up to 100 tries 50 ms apart; a file or folder already gone counts as deleted.
    for (int attempt = 0; attempt < 100; ++attempt) {
      bool gone = true;
      for (const auto& file : files) {
        if (DeleteFileW(file.c_str())) continue;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) gone = false;
      }
      if (gone) break;
      Sleep(50);
    }
    // RemoveDirectoryW only removes empty folders, so planted files go first and inner folders
    // before "Web Apps" and root_.
    for (const auto& folder : folders_) RemoveDirectoryW(folder.c_str());
    RemoveDirectoryW((root_ + L"Web Apps").c_str());
    RemoveDirectoryW(root_.c_str());
  }

  // Waits until at least one complete line is in the log (up to 15 s), then parses them all.
  std::vector<Launch> WaitForLaunches() {
    std::string bytes;
    // 300 tries 50 ms apart give the 15 seconds.
    for (int attempt = 0; attempt < 300; ++attempt) {
      bytes = ReadFileBytes(log_);
      if (bytes.find('\n') != std::string::npos) break;
      Sleep(50);
    }
    std::vector<Launch> launches;
    std::size_t start = 0;
    // A trailing part without a newline is not parsed, and lines lacking two tabs are skipped.
    for (auto end = bytes.find('\n'); end != std::string::npos; end = bytes.find('\n', start)) {
      const std::wstring line = Wide(bytes.substr(start, end - start));
      start = end + 1;
      const auto tab1 = line.find(L'\t');
      const auto tab2 = line.find(L'\t', tab1 + 1);
      if (tab1 == std::wstring::npos || tab2 == std::wstring::npos) continue;
      launches.push_back(
          {line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)});
    }
    return launches;
  }

  std::wstring root_, browser_, decoy_, log_;
  std::vector<std::wstring> planted_;  // removed with the fixture's files
  std::vector<std::wstring> folders_;  // removed, in this order, before the fixture's own
  Win32ProcessStarter starter_;
  registry::MemoryStore store_;
  registry::Gateway gateway_{store_};
};

// Shows that the fixture catches the fault: unquoted, the path starts the decoy.
TEST_F(Win32LaunchTest, UnquotedPathWithASpaceStartsTheDecoy) {
  // The starter is called without the launcher, with an unquoted program path.
  ASSERT_TRUE(starter_.Start(browser_, browser_ + L" http://example.test/").ok);
  const auto launches = WaitForLaunches();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_TRUE(SamePath(launches[0].module, decoy_)) << launches[0].module;
}

TEST_F(Win32LaunchTest, StartsTheRegisteredBrowserMaximisedWithOneSafeArgument) {
  store_.PutString(registry::Hive::ClassesRoot, L"http\\shell\\open\\command", L"",
                   L"\"" + browser_ + L"\" -- \"%1\"");
  // The address's blank and quotation mark must arrive as %20 and %22 in one argument.
  const auto result = OpenUrlInDefaultBrowser(gateway_, starter_, L"http://example.test/a b\"c");
  ASSERT_TRUE(result.ok) << std::string(result.reason.begin(), result.reason.end());
  const auto launches = WaitForLaunches();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_TRUE(SamePath(launches[0].module, browser_)) << launches[0].module;
  EXPECT_FALSE(SamePath(launches[0].module, decoy_));
  EXPECT_EQ(launches[0].show, std::to_wstring(SW_SHOWMAXIMIZED));
  EXPECT_EQ(launches[0].command_line, L"\"" + browser_ + L"\" http://example.test/a%20b%22c");
}

// Sets the system's own open command for web addresses (the one ShellExecuteExW follows:
// Wine reads it from HKEY_CLASSES_ROOT alone), and puts the value it had back.
class ScopedSystemHandler {
 public:
  // If the key cannot be opened, key_ stays null and ok_ false, so the destructor touches nothing.
  explicit ScopedSystemHandler(const std::wstring& command) {
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, kCommand, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &key_, nullptr) != ERROR_SUCCESS) {
      key_ = nullptr;
      return;
    }
    DWORD size = 0;
    // The first query only sizes the old value; the second reads its bytes and type.
    had_value_ = RegQueryValueExW(key_, nullptr, nullptr, &type_, nullptr, &size) == ERROR_SUCCESS;
    saved_.resize(size);
    if (had_value_) {
      had_value_ =
          RegQueryValueExW(key_, nullptr, nullptr, &type_, saved_.data(), &size) == ERROR_SUCCESS;
    }
    // The size counts the terminating null.
    ok_ =
        RegSetValueExW(key_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  }
  // The old value is written back with its own type and bytes, or the value is deleted if there
  // was none.
  ~ScopedSystemHandler() {
    if (key_ == nullptr) return;
    if (had_value_) {
      RegSetValueExW(key_, nullptr, 0, type_, saved_.data(), static_cast<DWORD>(saved_.size()));
    } else {
      RegDeleteValueW(key_, nullptr);
    }
    RegCloseKey(key_);
  }
  ScopedSystemHandler(const ScopedSystemHandler&) = delete;
  ScopedSystemHandler& operator=(const ScopedSystemHandler&) = delete;
  [[nodiscard]] bool ok() const { return ok_; }

 private:
  static constexpr wchar_t kCommand[] = L"http\\shell\\open\\command";
  HKEY key_ = nullptr;
  bool had_value_ = false;
  DWORD type_ = REG_NONE;
  std::vector<BYTE> saved_;
  bool ok_ = false;
};

struct FallbackCase {
  const char* label;
  std::optional<registry::RawValue> handler;  // in the launcher's store
  std::wstring registered;                    // IEXPLORE.EXE's App Paths registration
  std::wstring program_files;                 // %ProgramFiles%
  std::wstring expected;                      // the program that must start
};

// Each step of the launcher starts its program by a full path, and a stand-in browser planted
// as iexplore.exe beside this program and in the current folder never starts.
TEST_F(Win32LaunchTest, EveryStepStartsByFullPathNeverAPlantedIexplore) {
  wchar_t self[MAX_PATH];
  const DWORD self_size = GetModuleFileNameW(nullptr, self, MAX_PATH);
  ASSERT_GT(self_size, 0u);
  // own_folder ends in a backslash, like root_.
  const std::wstring own_folder(self, std::wstring_view(self, self_size).rfind(L'\\') + 1);
  const std::wstring registered = root_ + L"Web Apps\\iexplore.exe";
  const std::wstring program_files = root_ + L"Programs";
  const std::wstring installed = program_files + L"\\Internet Explorer\\iexplore.exe";
  for (const auto& folder : {program_files, program_files + L"\\Internet Explorer"}) {
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << GetLastError();
    // Inserted at the front, the inner folder comes first in folders_ and is removed before its
    // parent.
    folders_.insert(folders_.begin(), folder);
  }
  for (const auto& copy :
       {registered, installed, own_folder + L"iexplore.exe", root_ + L"iexplore.exe"}) {
    ASSERT_TRUE(CopyFileW(browser_.c_str(), copy.c_str(), TRUE)) << GetLastError();
    planted_.push_back(copy);
  }
  // The system's own handling of web addresses starts the browser too.
  const ScopedSystemHandler system_handler(L"\"" + browser_ + L"\" \"%1\"");
  ASSERT_TRUE(system_handler.ok());
  ASSERT_TRUE(SetEnvironmentVariableW(L"MF_BROWSER_ROOT", root_.c_str()));
  const std::wstring saved_program_files = ExpandOrEmpty(L"%ProgramFiles%");

  // ProgramFiles set to root_ has no "Internet Explorer" folder, so no installed copy is found.
  // For the bare-name case that leaves only the system's handling, which starts browser_.
  const std::vector<FallbackCase> cases = {
      {"no handler: the registered iexplore.exe", std::nullopt, registered, root_, registered},
      {"no handler, none registered: the installed one", std::nullopt, L"", program_files,
       installed},
      {"registration names a missing file: the installed one", std::nullopt,
       root_ + L"Gone\\iexplore.exe", program_files, installed},
      {"a bare name in the handler, no iexplore.exe: the system's handling",
       StringValue(REG_SZ, L"iexplore.exe %1"), L"", root_, browser_},
      {"an expandable handler",
       StringValue(REG_EXPAND_SZ, L"\"%MF_BROWSER_ROOT%Web Apps\\browser.exe\" \"%1\""), registered,
       program_files, browser_},
  };
  wchar_t previous[MAX_PATH];
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, previous), 0u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    store_ = registry::MemoryStore{};
    if (c.handler)
      store_.Put(registry::Hive::ClassesRoot, L"http\\shell\\open\\command", L"", *c.handler);
    if (!c.registered.empty()) {
      store_.PutString(registry::Hive::LocalMachine,
                       L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE",
                       L"", c.registered);
    }
    ASSERT_TRUE(SetEnvironmentVariableW(L"ProgramFiles", c.program_files.c_str()));
    // The current folder holds a planted iexplore.exe that must never start.
    ASSERT_TRUE(SetCurrentDirectoryW(root_.c_str()));
    const auto result = OpenUrlInDefaultBrowser(gateway_, starter_, L"http://example.test/a b");
    // Folder and variable are restored before the assertions, so a failing case leaves them as
    // they were.
    SetCurrentDirectoryW(previous);
    SetEnvironmentVariableW(L"ProgramFiles", saved_program_files.c_str());
    ASSERT_TRUE(result.ok) << std::string(result.reason.begin(), result.reason.end());
    const auto launches = WaitForLaunches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_TRUE(SamePath(launches[0].module, c.expected)) << launches[0].module;
    EXPECT_EQ(launches[0].show, std::to_wstring(SW_SHOWMAXIMIZED));
    EXPECT_NE(launches[0].command_line.find(L"http://example.test/a%20b"), std::wstring::npos)
        << launches[0].command_line;
    // The next case starts from an empty log.
    for (int attempt = 0; attempt < 100 && !DeleteFileW(log_.c_str()); ++attempt) Sleep(50);
  }
}

TEST_F(Win32LaunchTest, MissingBrowserReturnsAReason) {
  const std::wstring missing = root_ + L"Web Apps\\absent.exe";
  store_.PutString(registry::Hive::ClassesRoot, L"http\\shell\\open\\command", L"",
                   L"\"" + missing + L"\" %1");
  const auto result = OpenUrlInDefaultBrowser(gateway_, starter_, L"http://example.test/");
  EXPECT_FALSE(result.ok);
  // Error 2 is ERROR_FILE_NOT_FOUND, and the reason names the missing program's path.
  EXPECT_EQ(result.reason, L"the browser " + missing + L" could not be started (error 2)");
}

}  // namespace
}  // namespace mf::browser
