/*
 * Resolves Windows accounts between names and SID strings, lists the hives loaded under
 * HKEY_USERS, and loads the default profile's NTUSER.DAT as a hive. Lookup turns a name into a SID
 * string, then passes it back through NameOf for the account's DOMAIN\name spelling, keeping the
 * typed name when that reverse lookup fails. LoadDefaultProfile checks the folder and file,
 * enables the backup and restore privileges, and loads the file under kDefaultProfileKey. It hands
 * back a DefaultProfileHive, also pushed into loaded_, whose destructor unloads the hive.
 */
#include "cli/win32_accounts.h"

#include <windows.h>

#include <sddl.h>

#include <array>
#include <cstdint>
#include <utility>

#include "operations/machine_account.h"
#include "registry/unique_handles_win32.h"

namespace mf::cli {
namespace {

// Gives the string form ("S-1-...") of a binary SID, or empty when the conversion fails;
// UniqueLocal owns the buffer the conversion allocates.
std::wstring SidText(PSID sid) {
  win32::UniqueLocal<LPWSTR> text;
  if (!ConvertSidToStringSidW(sid, text.put())) return {};
  return text.get();
}

// Turns on a privilege the token holds but has off; false when the token does not hold it.
bool EnablePrivilege(const wchar_t* name) {
  win32::UniqueHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.put())) {
    return false;
  }
  TOKEN_PRIVILEGES wanted{};
  wanted.PrivilegeCount = 1;
  wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  // AdjustTokenPrivileges succeeds even when it assigned nothing, so the false for an unheld
  // privilege rests on reading ERROR_NOT_ALL_ASSIGNED. The && chain makes GetLastError run right
  // after that call.
  bool enabled = LookupPrivilegeValueW(nullptr, name, &wanted.Privileges[0].Luid) != FALSE &&
                 AdjustTokenPrivileges(token.get(), FALSE, &wanted, 0, nullptr, nullptr) != FALSE &&
                 GetLastError() != ERROR_NOT_ALL_ASSIGNED;
  return enabled;
}

// A path that cannot be queried counts as missing; any reparse point (symbolic link, junction,
// mount point) counts as a link.
bool IsLinkOrMissing(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The default profile's hive loaded under HKEY_USERS\kDefaultProfileKey; unloaded when the
// object goes.
class DefaultProfileHive final : public LoadedHive {
 public:
  DefaultProfileHive() = default;
  DefaultProfileHive(const DefaultProfileHive&) = delete;
  DefaultProfileHive& operator=(const DefaultProfileHive&) = delete;
  // Unloads by the same key name that RegLoadKeyW used; its result is dropped, since a destructor
  // has no way to report it.
  ~DefaultProfileHive() override {
    RegUnLoadKeyW(HKEY_USERS, std::wstring(kDefaultProfileKey).c_str());
  }
};

// Example: FaultOf(2, L"x") gives {2, L"x (error 2)"}.
HiveFault FaultOf(std::uint32_t error, std::wstring message) {
  return {error, std::move(message) + L" (error " + std::to_wstring(error) + L")"};
}

}  // namespace

std::wstring Win32Accounts::ProcessSid() {
  return operations::ProcessUserSid();
}

// Fixed buffers: SECURITY_MAX_SID_SIZE fits any SID, and 256 units hold the domain; any failure, a
// buffer too small included, comes back as GetLastError.
base::Result<Account, std::uint32_t> Win32Accounts::Lookup(std::wstring_view name) {
  const std::wstring given(name);
  std::array<std::uint8_t, SECURITY_MAX_SID_SIZE> sid{};
  DWORD sid_size = sid.size();
  std::array<wchar_t, 256> domain{};
  DWORD domain_size = domain.size();
  SID_NAME_USE use = SidTypeUnknown;
  if (!LookupAccountNameW(nullptr, given.c_str(), sid.data(), &sid_size, domain.data(),
                          &domain_size, &use)) {
    return GetLastError();
  }
  Account account;
  account.sid = SidText(sid.data());
  if (account.sid.empty()) return GetLastError();
  // The round trip gives the account's stored spelling with its domain, so a bare name typed in
  // comes back as DOMAIN\name.
  account.name = NameOf(account.sid);
  if (account.name.empty()) account.name = given;
  // Only SidTypeUser counts as a user; groups, aliases and well-known SIDs give false.
  account.user = use == SidTypeUser;
  return account;
}

// Empty for a SID string that does not parse or a SID with no account; an account with no domain
// comes back as the bare name.
std::wstring Win32Accounts::NameOf(std::wstring_view sid) {
  win32::UniqueLocal<PSID> binary;
  if (!ConvertStringSidToSidW(std::wstring(sid).c_str(), binary.put())) return {};
  std::array<wchar_t, 256> name{};
  DWORD name_size = name.size();
  std::array<wchar_t, 256> domain{};
  DWORD domain_size = domain.size();
  SID_NAME_USE use = SidTypeUnknown;
  const bool found = LookupAccountSidW(nullptr, binary.get(), name.data(), &name_size,
                                       domain.data(), &domain_size, &use) != FALSE;
  if (!found) return {};
  const std::wstring domain_text(domain.data());
  return domain_text.empty() ? std::wstring(name.data())
                             : domain_text + L"\\" + std::wstring(name.data());
}

std::vector<std::wstring> Win32Accounts::LoadedHives() {
  std::vector<std::wstring> keys;
  std::array<wchar_t, 256> name{};
  // Enumerates by index until RegEnumKeyExW fails with anything but ERROR_MORE_DATA, normally
  // ERROR_NO_MORE_ITEMS. size is reset each round because the call overwrites it with the name's
  // length.
  for (DWORD i = 0;; ++i) {
    DWORD size = name.size();
    const LONG rc =
        RegEnumKeyExW(HKEY_USERS, i, name.data(), &size, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_MORE_DATA) continue;  // no SID is that long
    if (rc != ERROR_SUCCESS) break;
    keys.emplace_back(name.data(), size);
  }
  return keys;
}

base::Result<std::shared_ptr<LoadedHive>, HiveFault> Win32Accounts::LoadDefaultProfile() {
  // The folder as the machine's profile list names it: only administrators can change that
  // key, and the folder is checked not to be a link, so that no other program chooses the file.
  const auto folder = operations::ProfileListFolder(L"Default");
  if (!folder) {
    return FaultOf(ERROR_PATH_NOT_FOUND,
                   L"the machine's profile list names no folder for the default profile");
  }
  const std::wstring file = *folder + L"\\NTUSER.DAT";
  if (IsLinkOrMissing(*folder) || IsLinkOrMissing(file)) {
    return FaultOf(ERROR_FILE_NOT_FOUND, file + L" is missing or is a link");
  }
  // RegLoadKeyW needs both privileges; they stay enabled on the process token afterwards.
  if (!EnablePrivilege(SE_RESTORE_NAME) || !EnablePrivilege(SE_BACKUP_NAME)) {
    return FaultOf(ERROR_PRIVILEGE_NOT_HELD,
                   L"loading a hive needs the backup and restore privileges of an administrator");
  }
  const LONG rc = RegLoadKeyW(HKEY_USERS, std::wstring(kDefaultProfileKey).c_str(), file.c_str());
  if (rc != ERROR_SUCCESS) {
    return FaultOf(static_cast<std::uint32_t>(rc), L"RegLoadKeyW refused " + file);
  }
  // Built only after a successful load, so its destructor unloads a hive that was in fact loaded.
  auto hive = std::make_shared<DefaultProfileHive>();
  loaded_.push_back(hive);
  return std::shared_ptr<LoadedHive>(std::move(hive));
}

}  // namespace mf::cli
