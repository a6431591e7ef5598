/*
 * Shared file helpers over the Files interface: error codes as message text, the folder part of a
 * path, and an atomic write. The write fills a temporary file in the target's folder, flushes it,
 * then publishes it over the target.
 */
#include "operations/files.h"

namespace mf::operations {

std::wstring DescribeFileError(std::uint32_t error) {
  switch (error) {
    case file_error::kNotFound:
      return L"no such file";
    case file_error::kPathNotFound:
      return L"no such folder";
    case file_error::kAccessDenied:
      return L"access denied";
    case file_error::kFileExists:
      return L"a file of that name is there already";
    case file_error::kDiskFull:
      return L"the disk is full";
    case file_error::kFileTooLarge:
      return L"the file is too large";
    case file_error::kNotAFolder:
      return L"a file, not a folder, has that name";
    case file_error::kLink:
      return L"it is a link or reparse point, or is reached through one";
    case file_error::kForeignOwner:
      return L"it is owned by someone other than the administrators and SYSTEM";
    case file_error::kOthersMayWrite:
      return L"others than the administrators and SYSTEM may write in it";
    default:
      // Codes not listed, such as kNotEnoughMemory (8), give "error 8".
      return L"error " + std::to_wstring(error);
  }
}

std::wstring FolderOf(std::wstring_view path) {
  const auto slash = path.find_last_of(L"\\/");
  // Both slash kinds count; "name.reg" has none and gives ".".
  if (slash == std::wstring_view::npos) return L".";
  // "C:\x" is in "C:\", not in "C:", which names the drive's current folder.
  if (slash == 2 && path[1] == L':') return std::wstring(path.substr(0, 3));
  // For example, "C:\a\b.reg" has its last slash at 4, which gives "C:\a".
  return std::wstring(path.substr(0, slash));
}

std::uint32_t WriteAtomically(Files& files, std::wstring_view path,
                              std::span<const std::uint8_t> bytes) noexcept {
  try {
    std::unique_ptr<NewFile> file;
    // The temporary file is made in the target's own folder because Publish gives the final name
    // within that same folder.
    if (const auto e = files.CreateTemporary(FolderOf(path), file); e != file_error::kSuccess) {
      return e;
    }
    // The flush puts the bytes on disk before the file takes the target's name.
    if (const auto e = file->Append(bytes, true); e != file_error::kSuccess) return e;
    // Until it is published the temporary file is removed when `file` closes.
    return file->Publish(path, true);
  } catch (...) {
    // Among the calls here, only FolderOf's allocation can throw; that is reported as
    // kNotEnoughMemory.
    return file_error::kNotEnoughMemory;
  }
}

}  // namespace mf::operations
