/*
 * Joins the system folder's path and the library name and loads that file; an unreadable or
 * overlong folder path yields a null module.
 */
#include "browser/system_library_win32.h"

#include <string>

namespace mf::browser {

win32::UniqueModule LoadSystemLibrary(const wchar_t* name) noexcept {
  try {
    wchar_t dir[MAX_PATH];
    const UINT n = GetSystemDirectoryW(dir, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    return win32::UniqueModule(LoadLibraryW((std::wstring(dir, n) + L"\\" + name).c_str()));
  } catch (...) {
    return {};
  }
}

}  // namespace mf::browser
