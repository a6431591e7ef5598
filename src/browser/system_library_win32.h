// Loading a system library by its full path.
#pragma once

#include <windows.h>

namespace mf::browser {

// The library `name` (such as L"shell32.dll") from the system folder, by its full path, so
// that no copy beside the program or in the current folder can stand in for it. Null when
// the system folder cannot be named or the library does not load. Free it with FreeLibrary.
[[nodiscard]] HMODULE LoadSystemLibrary(const wchar_t* name) noexcept;

}  // namespace mf::browser
