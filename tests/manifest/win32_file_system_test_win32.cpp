// The Win32 file-system adapter and the whole writer against real files, in a scratch folder
// with a non-ASCII name under the temp directory.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "manifest/manifest_text.h"
#include "manifest/win32_platform.h"

namespace mf::manifest {
namespace {

constexpr DWORD kAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                              FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
static_assert(kAttributes == kManifestAttributes);

// Deletes a tree, clearing read-only and the other attributes that would stop the delete.
void RemoveTree(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    DeleteFileW(path.c_str());
    return;
  }
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name != L"." && name != L"..") RemoveTree(path + L"\\" + name);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
  }
  RemoveDirectoryW(path.c_str());
}

std::string ReadFile(const std::wstring& path) {
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    bytes.append(buffer, read);
  }
  CloseHandle(file);
  return bytes;
}

class Win32FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    ASSERT_GT(length, 0u);
    // \\?\ lifts the MAX_PATH limit for the long-path case; every test uses it alike.
    root_ = L"\\\\?\\" + std::wstring(temp, length) + L"mf-manifest-\u00e9\u00df\u65e5-" +
            std::to_wstring(GetCurrentProcessId());
    RemoveTree(root_);
    ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr));
  }
  void TearDown() override {
    RemoveTree(root_);
    EXPECT_EQ(GetFileAttributesW(root_.c_str()), INVALID_FILE_ATTRIBUTES) << "scratch left behind";
  }

  std::wstring root_;
  Win32FileSystem fs_;
};

TEST_F(Win32FileSystemTest, CreatesOnlyNewFilesAndCountsHiddenOnes) {
  const std::wstring path = root_ + L"\\tool.exe.manifest";
  EXPECT_FALSE(fs_.Exists(path));
  ASSERT_TRUE(fs_.WriteNewFile(path, "first\r\n"));
  EXPECT_TRUE(fs_.Exists(path));
  EXPECT_EQ(ReadFile(path), "first\r\n");

  // Never replaces what is there.
  EXPECT_FALSE(fs_.WriteNewFile(path, "second"));
  EXPECT_EQ(ReadFile(path), "first\r\n");

  ASSERT_TRUE(fs_.SetAttributes(path, kManifestAttributes));
  EXPECT_EQ(GetFileAttributesW(path.c_str()), kAttributes);
  EXPECT_TRUE(fs_.Exists(path));

  // A directory at the path counts as present, and no file can be made there.
  const std::wstring dir = root_ + L"\\dir.exe.manifest";
  ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
  EXPECT_TRUE(fs_.Exists(dir));
  EXPECT_FALSE(fs_.WriteNewFile(dir, "x"));

  // A folder that is not there: nothing created, nothing claimed.
  const std::wstring orphan = root_ + L"\\missing\\tool.exe.manifest";
  EXPECT_FALSE(fs_.WriteNewFile(orphan, "x"));
  EXPECT_FALSE(fs_.SetAttributes(orphan, kManifestAttributes));
  EXPECT_FALSE(fs_.Exists(orphan));
}

TEST_F(Win32FileSystemTest, RemovesAFileItCouldNotFill) {
  // Bytes the system cannot read make WriteFile fail after the file was created.
  void* page = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_NE(page, nullptr);
  const std::wstring path = root_ + L"\\tool.exe.manifest";
  EXPECT_FALSE(fs_.WriteNewFile(path, std::string_view(static_cast<const char*>(page), 4096)));
  VirtualFree(page, 0, MEM_RELEASE);
  EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES)
      << "a partial manifest was left behind";
}

TEST_F(Win32FileSystemTest, WriterPutsTheManifestBesideALongPathExecutable) {
  std::wstring dir = root_;
  for (int i = 0; dir.size() < 300; ++i) {
    dir += L"\\\u00fcberlang-" + std::to_wstring(i);
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
  }
  const std::wstring exe = dir + L"\\tool.exe";
  const std::wstring manifest = dir + L"\\tool.exe.manifest";
  const auto xp = [] { return VersionRecord{2, 5, 1}; };
  int inits = 0;
  const auto init = [&inits] { ++inits; };

  EXPECT_EQ(WriteVisualStyleManifest(fs_, xp, exe, init), WriteResult::Written);
  EXPECT_EQ(ReadFile(manifest), BuildManifestFile(CurrentArchitecture()));
  EXPECT_EQ(GetFileAttributesW(manifest.c_str()), kAttributes);

  // The next start finds the hidden, read-only file and leaves it as it is.
  EXPECT_EQ(WriteVisualStyleManifest(fs_, xp, exe, init), WriteResult::AlreadyPresent);
  EXPECT_EQ(ReadFile(manifest), BuildManifestFile(CurrentArchitecture()));
  EXPECT_EQ(inits, 2);
}

TEST(Win32Platform, ReportsThisProcess) {
  const std::wstring exe = ThisExecutablePath();
  ASSERT_GE(exe.size(), 19u);
  EXPECT_EQ(CompareStringOrdinal(exe.substr(exe.size() - 19).c_str(), -1, L"\\manifest_tests.exe",
                                 -1, TRUE),
            CSTR_EQUAL);
  EXPECT_EQ(GetFileAttributesW(exe.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);

  const VersionRecord version = ReadVersionRecord();
  EXPECT_EQ(version.platform_id, kPlatformNt);
  EXPECT_GE(version.major, 5u);
}

}  // namespace
}  // namespace mf::manifest
