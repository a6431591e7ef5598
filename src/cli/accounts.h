// The machine's accounts as --user needs them: who runs the program, the account of a name,
// the users whose hives are loaded, and the default profile's hive. The Win32 main passes the
// real ones; tests pass their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace mf::cli {

// What an account is, from the form of its SID alone.
enum class AccountKind : std::uint8_t {
  Person,   // an account a person signs in with: local or domain (S-1-5-21-...), or
            // Microsoft Entra (S-1-12-1-...)
  System,   // LocalSystem, S-1-5-18
  Service,  // LocalService (S-1-5-19), NetworkService (S-1-5-20), a service's own or a
            // virtual account (S-1-5-80-..., S-1-5-82-..., S-1-5-83-..., S-1-5-90-...,
            // S-1-5-96-...)
  Other,    // anything else, and text that is no SID
};

// Whether the text is a SID in its text form: "S-1-", then numbers of decimal digits, each
// after a dash.
[[nodiscard]] bool IsSidText(std::wstring_view text) noexcept;
[[nodiscard]] AccountKind KindOfAccount(std::wstring_view sid) noexcept;

// The key under HKEY_USERS where a run loads the default profile's hive (the one new accounts
// copy) while it gives that profile settings; a backup names the profile's values under it.
inline constexpr std::wstring_view kDefaultProfileKey = L"Marrowfen.DefaultProfile";

// A hive loaded for a run: the object unloads it when it goes.
class LoadedHive {
 public:
  virtual ~LoadedHive() = default;
};

struct Account {
  std::wstring sid;
  std::wstring name;  // "DOMAIN\name"
  bool user = false;  // a user's account: not a group, an alias, a domain or a computer
};

// Why a hive could not be loaded: the Win32 error and, in words, where it failed.
struct HiveFault {
  std::uint32_t error = 0;
  std::wstring message;
};

class Accounts {
 public:
  virtual ~Accounts() = default;

  // The SID of the account this process runs as; empty when it cannot be read.
  [[nodiscard]] virtual std::wstring ProcessSid() = 0;
  // The account of "DOMAIN\name" or "name", as LookupAccountNameW finds it; or the Win32
  // error (1332: no account of that name).
  [[nodiscard]] virtual base::Result<Account, std::uint32_t> Lookup(std::wstring_view name) = 0;
  // "DOMAIN\name" of a SID; empty when no account of it is known here.
  [[nodiscard]] virtual std::wstring NameOf(std::wstring_view sid) = 0;
  // The keys directly under HKEY_USERS: the hives loaded now.
  [[nodiscard]] virtual std::vector<std::wstring> LoadedHives() = 0;
  // Loads the default profile's hive as HKEY_USERS\kDefaultProfileKey for as long as the
  // object returned lives (and the accounts object, which may keep a share of it).
  [[nodiscard]] virtual base::Result<std::shared_ptr<LoadedHive>, HiveFault>
  LoadDefaultProfile() = 0;
};

}  // namespace mf::cli
