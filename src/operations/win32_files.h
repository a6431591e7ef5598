// The Windows side of the file operations. Declared in a portable header; defined only in
// the Windows build.
#pragma once

#include <string>

#include "operations/backup.h"
#include "operations/files.h"

namespace mf::operations {

// Files through the Win32 W functions; paths are used as given.
class Win32Files final : public Files {
 public:
  std::uint32_t Read(std::wstring_view path, std::size_t max_bytes,
                     std::vector<std::uint8_t>& out) noexcept override;
  std::uint32_t Write(std::wstring_view path,
                      std::span<const std::uint8_t> bytes) noexcept override;
  std::uint32_t CreateNew(std::wstring_view path,
                          std::span<const std::uint8_t> bytes) noexcept override;
  std::uint32_t Replace(std::wstring_view from, std::wstring_view to) noexcept override;
  std::uint32_t Remove(std::wstring_view path) noexcept override;
  std::uint32_t CreateFolders(std::wstring_view path) noexcept override;
  std::vector<std::wstring> List(std::wstring_view folder) noexcept override;
};

// "%LOCALAPPDATA%\Marrowfen\Backups"; empty when the variable is not set.
[[nodiscard]] std::wstring DefaultBackupFolder();

// The local time now, to the second.
[[nodiscard]] Stamp LocalTimeNow() noexcept;

}  // namespace mf::operations
