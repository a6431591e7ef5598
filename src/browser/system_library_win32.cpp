#include "browser/system_library_win32.h"

#include <string>

namespace mf::browser {

HMODULE LoadSystemLibrary(const wchar_t* name) noexcept {
  try {
    wchar_t dir[MAX_PATH];
    const UINT n = GetSystemDirectoryW(dir, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    return LoadLibraryW((std::wstring(dir, n) + L"\\" + name).c_str());
  } catch (...) {
    return nullptr;
  }
}

}  // namespace mf::browser
