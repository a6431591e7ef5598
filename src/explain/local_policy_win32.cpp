#include <windows.h>

#include <string>

#include "explain/local_policy.h"

namespace mf::explain {

FileName LocalGroupPolicyFolder() {
  wchar_t windows[MAX_PATH] = {};
  const UINT length = GetSystemWindowsDirectoryW(windows, MAX_PATH);
  std::wstring folder = length > 0 && length < MAX_PATH ? std::wstring(windows, length)
                                                        : std::wstring(L"C:\\Windows");
  // A 32-bit process on 64-bit Windows sees SysWOW64 as System32; the policy files are in
  // the real one, which it reaches as Sysnative.
  BOOL wow64 = FALSE;
  const bool redirected = IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
  folder += redirected ? L"\\Sysnative\\GroupPolicy" : L"\\System32\\GroupPolicy";
  return folder;
}

LocalPolicy ReadLocalPolicy() {
  return ReadPolicyFolder(LocalGroupPolicyFolder());
}

}  // namespace mf::explain
