// Reading a whole small file, refusing one above a size before reading it. Read with the
// system's own calls (Win32 on Windows, C stdio elsewhere), not streams: a stream drags the
// C++ library's locale machinery into every program that reads a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mf::explain {

// A file's name as the system takes it: UTF-16 on Windows, bytes elsewhere.
using FileName = std::filesystem::path::string_type;

enum class FileStatus { Read, Missing, TooLarge, Unreadable };

struct FileBytes {
  FileStatus status = FileStatus::Unreadable;
  std::vector<std::uint8_t> bytes;  // when Read
};

// A file larger than `max_bytes`, when opened or while read, is TooLarge; a folder, or a file
// that cannot be opened or read, is Unreadable.
[[nodiscard]] FileBytes ReadFileBytes(const FileName& name, std::size_t max_bytes);

// "cannot be opened", "is larger than ..." and the like, for a status other than Read.
[[nodiscard]] const char* FileProblem(FileStatus status) noexcept;

// A file name as text, for messages.
[[nodiscard]] std::wstring FileNameText(const FileName& name);

}  // namespace mf::explain
