// The file operations that backups, the run log, exports and imports need, behind an
// interface: the Win32 functions in the programs, an in-memory folder tree in tests.
//
// Every file the programs write is written as a careful installer writes it: under a
// temporary name of its own, created new (never an existing file or link), filled, flushed,
// and only then given its final name; never through a link or reparse point, in the file's
// own name or in any of its folders. A file is added to only through the handle that made
// it, or after reopening it with the same checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mf::operations {

// Win32 error codes these operations name.
namespace file_error {
inline constexpr std::uint32_t kSuccess = 0;
inline constexpr std::uint32_t kNotFound = 2;
inline constexpr std::uint32_t kPathNotFound = 3;
inline constexpr std::uint32_t kAccessDenied = 5;
inline constexpr std::uint32_t kNotEnoughMemory = 8;
inline constexpr std::uint32_t kFileExists = 80;
inline constexpr std::uint32_t kDiskFull = 112;
inline constexpr std::uint32_t kFileTooLarge = 223;
// A file, not a folder, has a folder's name (ERROR_DIRECTORY).
inline constexpr std::uint32_t kNotAFolder = 267;
// The path is a link or reparse point, or reaches the file through one; a file with more
// than one name (a hard link) counts as one (ERROR_STOPPED_ON_SYMLINK).
inline constexpr std::uint32_t kLink = 681;
// A folder only administrators may write is owned by someone else (ERROR_INVALID_OWNER).
inline constexpr std::uint32_t kForeignOwner = 1307;
// A folder only administrators may write lets others write in it (ERROR_INVALID_ACL).
inline constexpr std::uint32_t kOthersMayWrite = 1336;
}  // namespace file_error

// A file error in words, for messages: "no such file", "the disk is full", "error 1234".
[[nodiscard]] std::wstring DescribeFileError(std::uint32_t error);

// A file this process created, still open for writing.
class NewFile {
 public:
  virtual ~NewFile() = default;  // closes it; a temporary file never published is removed

  // Writes the bytes at the end; with `flush` they are on disk before it returns.
  virtual std::uint32_t Append(std::span<const std::uint8_t> bytes, bool flush) noexcept = 0;
  // Gives the file its final name, in the same folder. With `replace` it takes the place of a
  // file of that name (never of a folder or a link); without, a name that is taken fails with
  // kFileExists and the file stays as it was.
  virtual std::uint32_t Publish(std::wstring_view path, bool replace) noexcept = 0;
  // Where the file is now.
  [[nodiscard]] virtual const std::wstring& path() const noexcept = 0;
};

class Files {
 public:
  virtual ~Files() = default;
  // Reads a whole file; one larger than `max_bytes` is not read (kFileTooLarge).
  virtual std::uint32_t Read(std::wstring_view path, std::size_t max_bytes,
                             std::vector<std::uint8_t>& out) noexcept = 0;
  // A new, empty file in `folder` with a name of its own ("~mf-....tmp"), created new: a
  // name that is taken, by a file or a link, is passed over.
  virtual std::uint32_t CreateTemporary(std::wstring_view folder,
                                        std::unique_ptr<NewFile>& out) noexcept = 0;
  // Opens a file made earlier to add to it, after cutting it to its first `keep` bytes (what
  // follows them is a record cut short). Refused for a link or a file with other names.
  virtual std::uint32_t OpenToAppend(std::wstring_view path, std::uint64_t keep,
                                     std::unique_ptr<NewFile>& out) noexcept = 0;
  virtual std::uint32_t Remove(std::wstring_view path) noexcept = 0;
  // Creates the folder and every missing parent; an existing folder is success. A link on the
  // way is refused (kLink) before anything is made below it, a file of a folder's name too
  // (kNotAFolder).
  virtual std::uint32_t CreateFolders(std::wstring_view path) noexcept = 0;
  // The folders from `base` (which must exist) down to `path`, each one that only the
  // administrators and SYSTEM may write: one that is missing is made so (when `create`;
  // otherwise kNotFound), one that is there must be a folder, no link, owned by them and
  // writable by no one else (kNotAFolder, kLink, kForeignOwner, kOthersMayWrite).
  virtual std::uint32_t PrepareAdminFolders(std::wstring_view base, std::wstring_view path,
                                            bool create) noexcept = 0;
  // The names of the files in a folder (not their paths), in no particular order.
  virtual std::vector<std::wstring> List(std::wstring_view folder) noexcept = 0;
};

// The folder part of a path: everything before its last backslash ("." when there is none).
[[nodiscard]] std::wstring FolderOf(std::wstring_view path);

// Writes a file so that a crash at any moment leaves either its previous complete content or
// the new one: the bytes go to a temporary file in the same folder, which then replaces
// `path`. A link at `path` is refused, not followed.
[[nodiscard]] std::uint32_t WriteAtomically(Files& files, std::wstring_view path,
                                            std::span<const std::uint8_t> bytes) noexcept;

}  // namespace mf::operations
