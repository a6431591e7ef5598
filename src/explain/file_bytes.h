// Reading a whole small file, refusing one above a size before reading it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace mf::explain {

enum class FileStatus { Read, Missing, TooLarge, Unreadable };

struct FileBytes {
  FileStatus status = FileStatus::Unreadable;
  std::vector<std::uint8_t> bytes;  // when Read
};

[[nodiscard]] FileBytes ReadFileBytes(const std::filesystem::path& path, std::size_t max_bytes);

// "cannot be opened", "is larger than ..." and the like, for a status other than Read.
[[nodiscard]] const char* FileProblem(FileStatus status) noexcept;

}  // namespace mf::explain
