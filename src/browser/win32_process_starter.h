// The process starter of the Windows build (launcher_win32.cpp).
#pragma once

#include "browser/launcher.h"

namespace mf::browser {

// CreateProcessW with no separate application name: the program is the quoted head of the
// command line, so a full path is used as it is and a bare name such as iexplore.exe is
// found by the system's program search. The window is shown maximised (which activates it);
// both handles of the new process are closed at once and nothing waits for it.
class Win32ProcessStarter final : public ProcessStarter {
 public:
  LaunchResult Start(const std::wstring& program,
                     const std::wstring& command_line) noexcept override;
};

}  // namespace mf::browser
