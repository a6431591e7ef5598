// The probe's view of another process's windows: their class names and descendants.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace mf::probe {

// The window class's name ("Button", "MarrowfenFrame").
[[nodiscard]] std::wstring ClassOf(HWND h);

// Every descendant of `root`, in the order EnumChildWindows gives them; not `root` itself.
[[nodiscard]] std::vector<HWND> Descendants(HWND root);

}  // namespace mf::probe
