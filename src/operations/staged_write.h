// Several files written as one change, as far as a file system allows: every file first goes
// to a temporary file of its own beside it (Files::CreateTemporary), written and flushed; only
// when all of them are written does each take its final name, one after another. A failure
// while writing leaves every final name as it was. A replacement cannot be taken back once
// made: a failure while replacing stops there, and the outcome names the files that already
// hold their new content, so that nobody is told that nothing changed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "operations/files.h"

namespace mf::operations {

struct FileToWrite {
  std::wstring path;
  std::vector<std::uint8_t> bytes;
};

struct StagedOutcome {
  std::uint32_t error = file_error::kSuccess;
  std::wstring failed;                // the file whose writing or replacement failed
  bool replacing = false;             // the failure came while replacing the final names
  std::vector<std::wstring> changed;  // the files that hold their new content, in order

  [[nodiscard]] bool ok() const noexcept { return error == file_error::kSuccess; }
};

// Writes every file, each folder created first where missing. Every temporary file left over
// by a failure is removed.
[[nodiscard]] StagedOutcome WriteAllOrNothing(Files& files,
                                              std::span<const FileToWrite> wanted) noexcept;

}  // namespace mf::operations
