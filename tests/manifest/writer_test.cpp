/*
 * Tests WriteVisualStyleManifest against a FakeFileSystem whose calls are logged in one list
 * together with the version and init hooks, so each test fixes both the result and the exact call
 * order. The expected logs show that the existence check comes first and the version is read only
 * when no manifest exists. Write and then attributes follow only for records in the XP row of the
 * version table. Init is called last in every case, including NoPath, a failed write or attribute
 * call, and hooks that throw.
 */
#include "manifest/writer.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "manifest/manifest_text.h"

namespace mf::manifest {
namespace {

const std::wstring kExe = L"C:\\App\\tool.exe";
const std::wstring kManifest = L"C:\\App\\tool.exe.manifest";

// kXp falls in the "Windows XP" row of the version-name table, and kSeven in the "Windows Vista"
// row, which gets no manifest.
constexpr VersionRecord kXp{2, 5, 1};
constexpr VersionRecord kSeven{2, 6, 1};

// Files by path, with their attributes; every call is logged in order with the hooks' calls.
class FakeFileSystem final : public FileSystem {
 public:
  struct File {
    std::string bytes;
    std::uint32_t attributes = 0;
  };

  bool Exists(std::wstring_view path) noexcept override {
    log.push_back("exists");
    return files.count(std::wstring(path)) != 0;
  }
  // Like CREATE_NEW, this refuses a path that already holds a file; new files start with
  // attributes 0x80.
  bool WriteNewFile(std::wstring_view path, std::string_view bytes) noexcept override {
    log.push_back("write");
    if (fail_write || files.count(std::wstring(path)) != 0) return false;
    files[std::wstring(path)] = File{std::string(bytes), 0x80};
    return true;
  }
  bool SetAttributes(std::wstring_view path, std::uint32_t attributes) noexcept override {
    log.push_back("attributes");
    const auto it = files.find(std::wstring(path));
    // Fails for a path never written, so attributes are set only on a file this fake holds.
    if (fail_attributes || it == files.end()) return false;
    it->second.attributes = attributes;
    return true;
  }

  // Keyed by the exact wide string, so paths differing only in case count as different files.
  std::map<std::wstring, File> files;
  bool fail_write = false;
  bool fail_attributes = false;
  std::vector<std::string> log;
};

class WriterTest : public ::testing::Test {
 protected:
  // The hooks append "version" and "init" to the fake's own log, which puts them in order among
  // the file-system calls.
  WriteResult Run(VersionRecord version, const std::wstring& exe = kExe) {
    return WriteVisualStyleManifest(
        fs_,
        [this, version] {
          fs_.log.push_back("version");
          return version;
        },
        exe, [this] { fs_.log.push_back("init"); });
  }
  using Log = std::vector<std::string>;

  FakeFileSystem fs_;
};

TEST_F(WriterTest, OnXpWritesTheManifestAndMarksIt) {
  for (const VersionRecord version : {VersionRecord{2, 5, 0}, kXp, VersionRecord{2, 5, 2}}) {
    // The fake is replaced on each pass because its files and log would otherwise carry over.
    fs_ = FakeFileSystem{};
    EXPECT_EQ(Run(version), WriteResult::Written);
    EXPECT_EQ(fs_.log, (Log{"exists", "version", "write", "attributes", "init"}));
    ASSERT_EQ(fs_.files.size(), 1u);
    const auto& [path, file] = *fs_.files.begin();
    EXPECT_EQ(path, kManifest);
    EXPECT_EQ(file.bytes, BuildManifestText(CurrentArchitecture()) + "\r\n");
    // 39 is 0x27: read-only 1 + hidden 2 + system 4 + archive 0x20, the same set the Win32 test
    // checks as kManifestAttributes.
    EXPECT_EQ(file.attributes, 39u);
  }
}

TEST_F(WriterTest, PresentManifestIsLeftAloneOnAnySystem) {
  for (const VersionRecord version : {kXp, kSeven}) {
    fs_ = FakeFileSystem{};
    fs_.files[kManifest] = {"user's own", 0x27};  // hidden, system, read-only
    EXPECT_EQ(Run(version), WriteResult::AlreadyPresent);
    // With the file present, the version is never read and no write happens, whatever the system.
    EXPECT_EQ(fs_.log, (Log{"exists", "init"}));
    EXPECT_EQ(fs_.files[kManifest].bytes, "user's own");
    EXPECT_EQ(fs_.files[kManifest].attributes, 0x27u);
  }
}

TEST_F(WriterTest, OtherSystemsGetNoManifest) {
  for (const VersionRecord version :
       {kSeven, VersionRecord{2, 6, 0}, VersionRecord{1, 4, 90}, VersionRecord{1, 4, 10},
        VersionRecord{2, 10, 0}, VersionRecord{2, 4, 0}, VersionRecord{0, 5, 1}}) {
    fs_ = FakeFileSystem{};
    EXPECT_EQ(Run(version), WriteResult::NotXp);
    // The version is read but nothing is written.
    EXPECT_EQ(fs_.log, (Log{"exists", "version", "init"}));
    EXPECT_TRUE(fs_.files.empty());
  }
}

TEST_F(WriterTest, FailuresAreSkippedAndControlsAreStillInitialised) {
  fs_.fail_write = true;
  EXPECT_EQ(Run(kXp), WriteResult::WriteFailed);
  // A failed write skips the attribute call entirely.
  EXPECT_EQ(fs_.log, (Log{"exists", "version", "write", "init"}));
  EXPECT_TRUE(fs_.files.empty());

  fs_ = FakeFileSystem{};
  fs_.fail_attributes = true;
  EXPECT_EQ(Run(kXp), WriteResult::AttributesFailed);
  EXPECT_EQ(fs_.log, (Log{"exists", "version", "write", "attributes", "init"}));
  // A failed attribute call still leaves the written file in place.
  EXPECT_EQ(fs_.files.count(kManifest), 1u);
}

TEST_F(WriterTest, AnExecutablePathWithoutANameTouchesNothing) {
  for (const std::wstring exe : {L"", L"C:\\App\\"}) {
    fs_ = FakeFileSystem{};
    EXPECT_EQ(Run(kXp, exe), WriteResult::NoPath);
    // A path with no file name stops before even the Exists call.
    EXPECT_EQ(fs_.log, (Log{"init"}));
  }
}

TEST_F(WriterTest, ThrowingHooksDoNotEscape) {
  int inits = 0;
  WriteResult result = WriteResult::Written;
  EXPECT_NO_THROW(result = WriteVisualStyleManifest(
                      fs_, []() -> VersionRecord { throw std::runtime_error("no version"); }, kExe,
                      [&inits] {
                        ++inits;
                        throw std::runtime_error("no controls");
                      }));
  // A version that cannot be read names the system "Failed": no manifest.
  EXPECT_EQ(result, WriteResult::NotXp);
  // The throwing init hook was called exactly once, and its exception did not leave the writer.
  EXPECT_EQ(inits, 1);
  EXPECT_TRUE(fs_.files.empty());
}

}  // namespace
}  // namespace mf::manifest
