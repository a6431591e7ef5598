// ReadFileBytes on Windows, with the Win32 file calls.
#include <windows.h>

#include <exception>
#include <span>

#include "explain/file_bytes.h"
#include "registry/unique_handles_win32.h"

namespace mf::explain {
FileBytes ReadFileBytes(const FileName& name, std::size_t max_bytes) {
  // Others may go on reading, writing or deleting it meanwhile: a policy refresh must not
  // fail because the window is reading the same file.
  const win32::UniqueFile file(CreateFileW(name.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return {missing ? FileStatus::Missing : FileStatus::Unreadable, {}};
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return {FileStatus::Unreadable, {}};
  if (static_cast<unsigned long long>(size.QuadPart) > max_bytes) return {FileStatus::TooLarge, {}};
  try {
    FileBytes out{FileStatus::Read, {}};
    // One byte more than the size taken: a file that grew since is refused as well.
    out.bytes.resize(static_cast<std::size_t>(size.QuadPart) + 1);
    std::size_t filled = 0;
    for (;;) {
      DWORD got = 0;
      const std::span<std::uint8_t> room = std::span(out.bytes).subspan(filled);
      if (!ReadFile(file.get(), room.data(), static_cast<DWORD>(room.size()), &got, nullptr)) {
        return {FileStatus::Unreadable, {}};
      }
      filled += got;
      if (filled > max_bytes) return {FileStatus::TooLarge, {}};
      if (got == 0 || filled < out.bytes.size()) break;
      out.bytes.resize(out.bytes.size() * 2 > max_bytes + 1 ? max_bytes + 1 : out.bytes.size() * 2);
    }
    out.bytes.resize(filled);
    return out;
  } catch (const std::exception&) {
    return {FileStatus::Unreadable, {}};
  }
}

}  // namespace mf::explain
