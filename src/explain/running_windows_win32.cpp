/*
 * Looks up ntdll's RtlGetVersion at run time through GetProcAddress and returns its major, minor
 * and build numbers as a WindowsVersion.
 */
#include "explain/running_windows.h"

#include <windows.h>

namespace mf::explain {

tweaks::WindowsVersion RunningWindows() noexcept {
  // RtlGetVersion returns an NTSTATUS: 0 for success.
  using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (ntdll == nullptr) return {};
  const auto get_version = reinterpret_cast<RtlGetVersionFunction>(
      reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
  if (get_version == nullptr) return {};
  OSVERSIONINFOW info{};
  // The structure's size field must be set before the call.
  info.dwOSVersionInfoSize = sizeof info;
  if (get_version(&info) != 0) return {};
  return {info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
}

}  // namespace mf::explain
