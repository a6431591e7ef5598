// The version of the Windows the program runs on, as the kernel reports it
// (running_windows_win32.cpp). RtlGetVersion is asked rather than GetVersionEx, which tells a
// program without the right manifest entries an older version than the one it runs on
// (Windows 8.1 and later report 6.2 to it).
#pragma once

#include "tweaks/windows_readers.h"

namespace mf::explain {

// The running version; 0.0.0 (not known) when ntdll has no RtlGetVersion or it fails.
[[nodiscard]] tweaks::WindowsVersion RunningWindows() noexcept;

}  // namespace mf::explain
