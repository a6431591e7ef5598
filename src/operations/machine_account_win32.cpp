/*
 * Finds the process's account from its token, and the system folders from the Windows folder's
 * path and the registry, never from environment variables. SystemRoot supplies the Windows folder
 * that SystemDrive and ProfileListFolder both take the drive from, so the two agree on one drive.
 */
#include "operations/machine_account.h"

#include <windows.h>

#include <sddl.h>

#include <array>
#include <cstdint>
#include <utility>

#include "registry/unique_handles_win32.h"

namespace mf::operations {
namespace {

// The Windows folder's path, or empty when the call fails, when the path is too short to start
// with a drive and a backslash, or when it did not fit: a buffer that is too small makes the call
// return the length it needs, which is MAX_PATH or more.
std::wstring SystemRoot() {
  std::array<wchar_t, MAX_PATH> windows{};
  const UINT n = GetSystemWindowsDirectoryW(windows.data(), MAX_PATH);
  if (n < 3 || n >= MAX_PATH) return {};
  return {windows.data(), n};
}

}  // namespace

std::wstring ProcessUserSid() {
  win32::UniqueHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return {};
  // 256 bytes must hold the TOKEN_USER and its SID; when the account's data needs more,
  // GetTokenInformation fails and the result is empty.
  std::array<std::uint8_t, 256> buffer{};
  DWORD size = 0;
  if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), static_cast<DWORD>(buffer.size()),
                           &size)) {
    return {};
  }
  // ConvertSidToStringSidW allocates the text and UniqueLocal holds it; the return copies it into
  // a std::wstring.
  win32::UniqueLocal<LPWSTR> sid;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, sid.put())) {
    return {};
  }
  return sid.get();
}

std::wstring SystemDrive() {
  const std::wstring root = SystemRoot();
  return root.size() < 3 ? std::wstring() : root.substr(0, 2);
}

std::optional<std::wstring> ProfileListFolder(std::wstring_view value_name) {
  const std::wstring system_root = SystemRoot();
  if (system_root.empty()) return std::nullopt;
  // For "C:\Windows" this gives "C:". SystemRoot has already ensured at least three characters.
  const std::wstring system_drive = system_root.substr(0, 2);
  std::array<wchar_t, MAX_PATH> stored{};
  // RegGetValueW wants the size in bytes, here MAX_PATH wide characters. A longer stored value
  // makes the read fail, and nothing is returned.
  DWORD size = sizeof stored;
  win32::UniqueKey profiles;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                    L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList", 0,
                    KEY_QUERY_VALUE | KEY_WOW64_64KEY, profiles.put()) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // RRF_NOEXPAND keeps the stored variables as text, so only the two replaced below are expanded;
  // any other variable stays and the result is refused.
  const LONG read = RegGetValueW(profiles.get(), nullptr, std::wstring(value_name).c_str(),
                                 RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr,
                                 stored.data(), &size);
  if (read != ERROR_SUCCESS) return std::nullopt;
  std::wstring folder = stored.data();
  for (const auto& [name, value] :
       {std::pair{std::wstring_view(L"%SystemDrive%"), std::wstring_view(system_drive)},
        std::pair{std::wstring_view(L"%SystemRoot%"), std::wstring_view(system_root)}}) {
    // The search goes on from past the inserted value, so a value that itself contains the name is
    // not expanded again. Example: "%SystemDrive%\ProgramData" becomes "C:\ProgramData".
    for (std::size_t at = 0; (at = folder.find(name, at)) != std::wstring::npos;) {
      folder.replace(at, name.size(), value);
      at += value.size();
    }
  }
  // Refused: text shorter than "C:\", a variable left unexpanded, or text whose second character
  // is not a colon (a "\\server" path, say). After that, trailing backslashes are dropped, but a
  // bare root such as "C:\" keeps its own.
  if (folder.size() < 3 || folder.find(L'%') != std::wstring::npos || folder[1] != L':') {
    return std::nullopt;
  }
  while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  return folder;
}

}  // namespace mf::operations
