#include <windows.h>

#include <vector>

#include "browser/win32_process_starter.h"

namespace mf::browser {

LaunchResult Win32ProcessStarter::Start(const std::wstring& program,
                                        const std::wstring& command_line) noexcept {
  try {
    // CreateProcessW may write into its command line, so it gets a copy of its own.
    std::vector<wchar_t> buffer(command_line.begin(), command_line.end());
    buffer.push_back(L'\0');

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMAXIMIZED;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
      const DWORD error = GetLastError();
      return {false, L"the browser " + program + L" could not be started (error " +
                         std::to_wstring(error) + L")"};
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return {true, {}};
  } catch (...) {
    return {false, L"the browser could not be started: out of memory"};
  }
}

}  // namespace mf::browser
