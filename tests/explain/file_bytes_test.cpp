// ReadFileBytes with the system's own file calls: a file read whole, a missing one, one over
// the limit, and a folder, each with its own status.
#include "explain/file_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace mf::explain {
namespace {

class FileBytesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named by the run's random seed and the test's name, so tests and runs with
    // different seeds never share one; leftovers of an earlier run with the same name are removed
    // first.
    folder_ = std::filesystem::temp_directory_path() /
              ("marrowfen-bytes-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  FileName Put(const char* name, const std::string& bytes) {
    const auto path = folder_ / name;
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
    // ReadFileBytes opens the file.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.native();
  }
  std::filesystem::path folder_;
};

TEST_F(FileBytesTest, EachKindOfFileHasItsOwnStatus) {
  // Larger than one read block, so that reading in pieces is covered.
  std::string big(40000, 'x');
  // A NUL first byte and a distinct last byte make the comparison below fail if reading stops at a
  // NUL or loses the final piece.
  big[0] = '\0';
  big.back() = 'y';
  const FileName small = Put("small.pol", big);
  const FileName empty = Put("empty.pol", "");
  struct Case {
    const char* what;
    FileName name;
    std::size_t limit;
    FileStatus status;
    std::size_t size;
  };
  // The limit is inclusive: a file exactly at it is read, and one byte over gives TooLarge with no
  // bytes; a missing parent folder still counts as Missing, while a folder itself gives
  // Unreadable.
  const Case cases[] = {
      {"whole file", small, big.size(), FileStatus::Read, big.size()},
      {"empty file", empty, 10, FileStatus::Read, 0},
      {"one byte over the limit", small, big.size() - 1, FileStatus::TooLarge, 0},
      {"missing file", (folder_ / "none.pol").native(), 10, FileStatus::Missing, 0},
      {"missing folder", (folder_ / "none" / "none.pol").native(), 10, FileStatus::Missing, 0},
      {"a folder", folder_.native(), 10, FileStatus::Unreadable, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FileBytes read = ReadFileBytes(c.name, c.limit);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.bytes.size(), c.size);
  }
  // The cases check only sizes, so the whole file is compared here byte for byte.
  const FileBytes read = ReadFileBytes(small, big.size());
  EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), big);
}

TEST_F(FileBytesTest, NamesReadAsTextForMessages) {
  const FileName name = (folder_ / "Registry.pol").native();
  EXPECT_TRUE(FileNameText(name).ends_with(L"Registry.pol"));
}

}  // namespace
}  // namespace mf::explain
