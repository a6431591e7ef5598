/*
 * Starts reg.exe from the system directory with the given arguments and no console window, waits
 * up to 60 seconds, and returns its exit code, or -1 when the directory lookup or process start
 * fails.
 */
#include "support/reg_exe.h"

#include <windows.h>

namespace mf::test {

long RunRegExe(const std::wstring& arguments) {
  wchar_t system[MAX_PATH];
  if (GetSystemDirectoryW(system, MAX_PATH) == 0) return -1;
  std::wstring command = L"\"" + std::wstring(system) + L"\\reg.exe\" " + arguments;
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &si, &pi)) {
    return -1;
  }
  WaitForSingleObject(pi.hProcess, 60000);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<long>(code);
}

}  // namespace mf::test
