// Loading a system library by its full path.
#pragma once

#include <windows.h>

#include "registry/unique_handles_win32.h"

namespace mf::browser {

// The library `name` (such as L"shell32.dll") from the system folder, by its full path, so
// that no copy beside the program or in the current folder can stand in for it. Null when
// the system folder cannot be named or the library does not load. Freed when the owner goes.
[[nodiscard]] win32::UniqueModule LoadSystemLibrary(const wchar_t* name) noexcept;

// The function `name` of a loaded library as the type it has, or null (also for no library).
template <typename Function>
[[nodiscard]] Function FunctionOf(HMODULE module, const char* name) noexcept {
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace mf::browser
