// The rights probes: OpenProcessToken/GetTokenInformation(TokenElevation) and
// RegOpenKeyExW with the access a write would need, closed at once.
#include <windows.h>

#include <string>

#include "explain/rights_probe.h"
#include "registry/unique_handles_win32.h"

namespace mf::explain {
namespace {

bool TokenIsElevated() noexcept {
  win32::UniqueHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  const BOOL ok =
      GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size);
  return ok && elevation.TokenIsElevated != 0;
}

// ERROR_SUCCESS when the key opened with `access` (and was closed again), or why not.
LONG TryOpen(const std::wstring& subkey, REGSAM access) noexcept {
  win32::UniqueKey key;
  return RegOpenKeyExW(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, access | KEY_WOW64_64KEY, key.put());
}

}  // namespace

bool CanWriteMachineKey(std::wstring_view subkey) noexcept {
  try {
    std::wstring key(subkey);
    LONG rc = TryOpen(key, KEY_SET_VALUE);
    // A key that does not exist yet is written by creating it under an existing parent.
    while (rc == ERROR_FILE_NOT_FOUND && !key.empty()) {
      const auto cut = key.rfind(L'\\');
      key.resize(cut == std::wstring::npos ? 0 : cut);
      rc = TryOpen(key, KEY_CREATE_SUB_KEY);
    }
    return rc == ERROR_SUCCESS;
  } catch (...) {
    return false;
  }
}

Rights ProbeRights() noexcept {
  return {TokenIsElevated(), CanWriteMachineKey(kProbedMachineKey)};
}

}  // namespace mf::explain
