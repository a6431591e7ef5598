// The Windows side of the file operations and of where runs are kept. Declared in a portable
// header; defined only in the Windows build.
#pragma once

#include <string>

#include "operations/files.h"
#include "operations/run_file.h"
#include "operations/run_store.h"

namespace mf::operations {

// Files through the Win32 W functions. Every handle a write goes through is opened without
// following a reparse point at its own name, and its path as the file system resolved it
// (GetFileInformationByHandleEx FileNameInfo) must be the path asked for: a link anywhere on
// the way, a Windows junction or symbolic link as well as a Unix symbolic link under Wine
// (which Wine reports as no reparse point for a file), makes the names differ.
class Win32Files final : public Files {
 public:
  std::uint32_t Read(std::wstring_view path, std::size_t max_bytes,
                     std::vector<std::uint8_t>& out) noexcept override;
  std::uint32_t CreateTemporary(std::wstring_view folder,
                                std::unique_ptr<NewFile>& out) noexcept override;
  std::uint32_t OpenToAppend(std::wstring_view path, std::uint64_t keep,
                             std::unique_ptr<NewFile>& out) noexcept override;
  std::uint32_t Remove(std::wstring_view path) noexcept override;
  std::uint32_t CreateFolders(std::wstring_view path) noexcept override;
  std::uint32_t PrepareAdminFolders(std::wstring_view base, std::wstring_view path,
                                    bool create) noexcept override;
  std::vector<std::wstring> List(std::wstring_view folder) noexcept override;
};

// "%LOCALAPPDATA%\Marrowfen\Backups"; no folder when the variable is not set.
[[nodiscard]] RunStore UserRunStore();
// "<ProgramData>\Marrowfen\Backups\<the user's SID>", only administrators and SYSTEM may
// write it. ProgramData is read from the machine's profile list (HKLM), never from the
// environment, which the user's own programs can set.
[[nodiscard]] RunStore AdminRunStore();
// The administrators' store for a process with an administrator's rights (the Administrators
// group enabled in its token), the user's otherwise.
[[nodiscard]] RunStore ThisProcessRunStore();

// The clock, in UTC.
[[nodiscard]] UtcTime UtcNow() noexcept;

}  // namespace mf::operations
