// The few file operations that backups, exports and imports need, behind an interface:
// the Win32 functions in the program, an in-memory folder tree in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mf::operations {

// Win32 error codes these operations name.
namespace file_error {
inline constexpr std::uint32_t kSuccess = 0;
inline constexpr std::uint32_t kNotFound = 2;
inline constexpr std::uint32_t kAccessDenied = 5;
inline constexpr std::uint32_t kFileExists = 80;
inline constexpr std::uint32_t kDiskFull = 112;
inline constexpr std::uint32_t kFileTooLarge = 223;
}  // namespace file_error

class Files {
 public:
  virtual ~Files() = default;
  // Reads a whole file; one larger than `max_bytes` is not read (kFileTooLarge).
  virtual std::uint32_t Read(std::wstring_view path, std::size_t max_bytes,
                             std::vector<std::uint8_t>& out) noexcept = 0;
  // Creates the file, or replaces one that is there, with exactly these bytes, on disk
  // before it returns.
  virtual std::uint32_t Write(std::wstring_view path,
                              std::span<const std::uint8_t> bytes) noexcept = 0;
  // Creates a new file with exactly these bytes, on disk before it returns; fails with
  // kFileExists when anything is there already. A file it made but could not fill is removed.
  virtual std::uint32_t CreateNew(std::wstring_view path,
                                  std::span<const std::uint8_t> bytes) noexcept = 0;
  // Moves `from` over `to` in one step, replacing it (MoveFileExW with
  // MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH): `to` is the old file or the new
  // one, never a mixture.
  virtual std::uint32_t Replace(std::wstring_view from, std::wstring_view to) noexcept = 0;
  virtual std::uint32_t Remove(std::wstring_view path) noexcept = 0;
  // Creates the folder and every missing parent; an existing folder is success.
  virtual std::uint32_t CreateFolders(std::wstring_view path) noexcept = 0;
  // The names of the files in a folder (not their paths), in no particular order.
  virtual std::vector<std::wstring> List(std::wstring_view folder) noexcept = 0;
};

// Writes a file so that a crash at any moment leaves either its previous complete content or
// the new one: the bytes go to "<path>.tmp" in the same folder, which then replaces `path`.
[[nodiscard]] std::uint32_t WriteAtomically(Files& files, std::wstring_view path,
                                            std::span<const std::uint8_t> bytes) noexcept;

}  // namespace mf::operations
