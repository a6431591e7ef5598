// The launcher against real processes: a copy of the stand-in browser in a folder whose name
// has a space, and a decoy at the path that Windows would try first if the program path were
// not quoted ("...\Web.exe" for "...\Web Apps\browser.exe").
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/launcher.h"
#include "browser/win32_process_starter.h"
#include "registry/memory_store.h"

namespace mf::browser {
namespace {

// One line of the stand-in browser's log.
struct Launch {
  std::wstring module;
  std::wstring show;
  std::wstring command_line;
};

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
    root_ = std::wstring(temp, size) + L"mf-browser-" + std::to_wstring(GetCurrentProcessId()) +
            L"-" + Wide(test) + L"\\";
    // The decoy sits at the first space of the browser's path; that space must be ours.
    if (root_.find(L' ') != std::wstring::npos) {
      root_.clear();
      GTEST_SKIP() << "the temp folder's path has a space";
    }
    browser_ = root_ + L"Web Apps\\browser.exe";
    decoy_ = root_ + L"Web.exe";
    log_ = root_ + L"launches.log";

    wchar_t self[MAX_PATH];
    const DWORD self_size = GetModuleFileNameW(nullptr, self, MAX_PATH);
    ASSERT_GT(self_size, 0u);
    std::wstring fake(self, self_size);
    fake = fake.substr(0, fake.rfind(L'\\') + 1) + L"fake_browser.exe";

    ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr)) << GetLastError();
    ASSERT_TRUE(CreateDirectoryW((root_ + L"Web Apps").c_str(), nullptr)) << GetLastError();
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
    RemoveDirectoryW((root_ + L"Web Apps").c_str());
    RemoveDirectoryW(root_.c_str());
  }

  // Waits until at least one complete line is in the log (up to 15 s), then parses them all.
  std::vector<Launch> WaitForLaunches() {
    std::string bytes;
    for (int attempt = 0; attempt < 300; ++attempt) {
      bytes = ReadFileBytes(log_);
      if (bytes.find('\n') != std::string::npos) break;
      Sleep(50);
    }
    std::vector<Launch> launches;
    std::size_t start = 0;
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
  std::vector<std::wstring> planted_;
  Win32ProcessStarter starter_;
  registry::MemoryStore store_;
  registry::Gateway gateway_{store_};
};

// Shows that the fixture catches the fault: unquoted, the path starts the decoy.
TEST_F(Win32LaunchTest, UnquotedPathWithASpaceStartsTheDecoy) {
  ASSERT_TRUE(starter_.Start(browser_, browser_ + L" http://example.test/").ok);
  const auto launches = WaitForLaunches();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_TRUE(SamePath(launches[0].module, decoy_)) << launches[0].module;
}

TEST_F(Win32LaunchTest, StartsTheRegisteredBrowserMaximisedWithOneSafeArgument) {
  store_.PutString(registry::Hive::ClassesRoot, L"http\\shell\\open\\command", L"",
                   L"\"" + browser_ + L"\" -- \"%1\"");
  const auto result = OpenUrlInDefaultBrowser(gateway_, starter_, L"http://example.test/a b\"c");
  ASSERT_TRUE(result.ok) << std::string(result.reason.begin(), result.reason.end());
  const auto launches = WaitForLaunches();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_TRUE(SamePath(launches[0].module, browser_)) << launches[0].module;
  EXPECT_FALSE(SamePath(launches[0].module, decoy_));
  EXPECT_EQ(launches[0].show, std::to_wstring(SW_SHOWMAXIMIZED));
  EXPECT_EQ(launches[0].command_line, L"\"" + browser_ + L"\" http://example.test/a%20b%22c");
}

// With no program in the handler value, a stand-in browser planted as iexplore.exe beside
// this program or in the current folder must never start: only the registered one may.
TEST_F(Win32LaunchTest, FallbackNeverStartsAPlantedIexplore) {
  wchar_t self[MAX_PATH];
  const DWORD self_size = GetModuleFileNameW(nullptr, self, MAX_PATH);
  ASSERT_GT(self_size, 0u);
  const std::wstring own_folder(self, std::wstring_view(self, self_size).rfind(L'\\') + 1);
  const std::wstring registered = root_ + L"Web Apps\\iexplore.exe";
  ASSERT_TRUE(CopyFileW(browser_.c_str(), registered.c_str(), TRUE)) << GetLastError();
  planted_.push_back(registered);
  store_.PutString(registry::Hive::LocalMachine,
                   L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE", L"",
                   registered);
  wchar_t previous[MAX_PATH];
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, previous), 0u);

  for (const auto& [where, folder] :
       {std::pair{"beside the program", own_folder}, std::pair{"in the current folder", root_}}) {
    SCOPED_TRACE(where);
    const std::wstring planted = folder + L"iexplore.exe";
    ASSERT_TRUE(CopyFileW(browser_.c_str(), planted.c_str(), TRUE)) << GetLastError();
    planted_.push_back(planted);
    ASSERT_TRUE(SetCurrentDirectoryW(root_.c_str()));
    const auto result = OpenUrlInDefaultBrowser(gateway_, starter_, L"http://example.test/");
    SetCurrentDirectoryW(previous);
    ASSERT_TRUE(result.ok) << std::string(result.reason.begin(), result.reason.end());
    const auto launches = WaitForLaunches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_TRUE(SamePath(launches[0].module, registered)) << launches[0].module;
    // The next case starts from an empty log and without this copy.
    for (int attempt = 0;
         attempt < 100 && !(DeleteFileW(planted.c_str()) && DeleteFileW(log_.c_str())); ++attempt)
      Sleep(50);
  }
}

TEST_F(Win32LaunchTest, MissingBrowserReturnsAReason) {
  const std::wstring missing = root_ + L"Web Apps\\absent.exe";
  store_.PutString(registry::Hive::ClassesRoot, L"http\\shell\\open\\command", L"",
                   L"\"" + missing + L"\" %1");
  const auto result = OpenUrlInDefaultBrowser(gateway_, starter_, L"http://example.test/");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.reason, L"the browser " + missing + L" could not be started (error 2)");
}

}  // namespace
}  // namespace mf::browser
