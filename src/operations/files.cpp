#include "operations/files.h"

namespace mf::operations {

std::uint32_t WriteAtomically(Files& files, std::wstring_view path,
                              std::span<const std::uint8_t> bytes) noexcept {
  try {
    const std::wstring temporary = std::wstring(path) + L".tmp";
    if (const auto e = files.Write(temporary, bytes); e != file_error::kSuccess) {
      (void)files.Remove(temporary);
      return e;
    }
    if (const auto e = files.Replace(temporary, path); e != file_error::kSuccess) {
      (void)files.Remove(temporary);
      return e;
    }
    return file_error::kSuccess;
  } catch (...) {
    return 8;  // ERROR_NOT_ENOUGH_MEMORY
  }
}

}  // namespace mf::operations
