// The version of the Windows the program runs on, as the kernel reports it
// (running_windows_win32.cpp). RtlGetVersion is asked rather than GetVersionEx, which tells a
// program without the right manifest entries an older version than the one it runs on
// (Windows 8.1 and later report 6.2 to it). Under Wine 8 the HKCU\Software\Wine Version
// setting gives RtlGetVersion winxp 5.1.2600, winxp64 5.2.3790, vista 6.0.6002, win7 (and no
// setting) 6.1.7601, win8 6.2.9200, win81 6.3.9600, win10 10.0.18362, while GetVersionEx
// tells this program 6.2.9200 for the last two; Wine 8 knows no win11.
#pragma once

#include "tweaks/windows_readers.h"

namespace mf::explain {

// The running version; 0.0.0 (not known) when ntdll has no RtlGetVersion or it fails.
[[nodiscard]] tweaks::WindowsVersion RunningWindows() noexcept;

}  // namespace mf::explain
