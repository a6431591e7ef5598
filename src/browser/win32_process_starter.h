// The process starter of the Windows build (launcher_win32.cpp).
#pragma once

#include "browser/launcher.h"

namespace mf::browser {

// - Start: CreateProcessW with no separate application name; the program is the quoted
//   full path at the head of the command line, so nothing is searched for. The window is
//   shown maximised (which activates it); both handles of the new process are closed at
//   once and nothing waits for it.
// - OpenWebAddress: ShellExecuteExW with the verb "open", from shell32.dll loaded by its
//   full path, with COM initialised on the calling thread for the call's length.
// - ExpandEnvironment: ExpandEnvironmentStringsW. IsFile: GetFileAttributesW.
class Win32ProcessStarter final : public ProcessStarter {
 public:
  LaunchResult Start(const std::wstring& program,
                     const std::wstring& command_line) noexcept override;
  LaunchResult OpenWebAddress(const std::wstring& address) noexcept override;
  std::optional<std::wstring> ExpandEnvironment(std::wstring_view text) noexcept override;
  bool IsFile(const std::wstring& path) noexcept override;
};

}  // namespace mf::browser
