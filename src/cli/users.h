// --user: whose per-user settings a command reads and writes. Without it (or with `self`)
// they are the running user's own, under HKEY_CURRENT_USER; with a user's SID, DOMAIN\name
// or name, `all` (every person's hive that is loaded) or `default` (the default profile,
// loaded for the run) they are those users' values under HKEY_USERS\<key>. Machine-wide
// settings are the same for every user.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/accounts.h"
#include "base/result.h"
#include "registry/earlier_values.h"
#include "registry/registry_path.h"

namespace mf::cli {

// A user whose per-user settings a command works on.
struct TargetUser {
  // The key under HKEY_USERS: the user's SID, or kDefaultProfileKey. Empty: the running
  // user's own HKEY_CURRENT_USER.
  std::wstring key;
  // As messages name the user: "DOMAIN\name", "the default profile", or the SID when no
  // account of it is known.
  std::wstring name;
};

struct UserChoice {
  enum class Asked : std::uint8_t { Nothing, Self, Named, All, Default };

  Asked asked = Asked::Nothing;
  std::vector<TargetUser> targets{TargetUser{}};  // never empty
  std::wstring process_sid;                       // the account running the program
  // With no --user, run by an account that is not a person's: its name ("NT
  // AUTHORITY\SYSTEM"); a change under HKEY_CURRENT_USER is then refused. Empty otherwise.
  std::wstring refused_account;
  // Hives loaded for the run, unloaded when the last copy of the choice goes.
  std::vector<std::shared_ptr<LoadedHive>> loaded;

  // Only the running user's own HKEY_CURRENT_USER, as without --user.
  [[nodiscard]] bool OwnOnly() const noexcept {
    return targets.size() == 1 && targets.front().key.empty();
  }
};

// Whether a run by an account of this kind refuses to change per-user settings under
// HKEY_CURRENT_USER: it does without --user for every account that is not a person's
// (SYSTEM, a service), whose hive no person ever sees; `--user self` is how to mean it.
[[nodiscard]] bool RefusesOwnHiveWrites(AccountKind running, UserChoice::Asked asked) noexcept;

struct UserFault {
  int exit_code = 0;
  std::wstring message;
};

// What --user TEXT names; `text` empty when there is no --user. Refused: an account that is
// not known or not a user's (exit 2), a user whose hive is not loaded (exit 2: not signed in),
// `all` when no person's hive is loaded (exit 2), a default profile whose hive cannot be
// loaded (exit 4 without the privileges, 3 otherwise).
[[nodiscard]] base::Result<UserChoice, UserFault> ChooseUsers(std::wstring_view text,
                                                                 Accounts& accounts);

// Loads the default profile's hive when these values name it and the choice has not loaded it
// yet (an undo of a run that gave it settings).
[[nodiscard]] std::optional<UserFault> LoadHivesNamed(
    std::span<const registry::EarlierValue> values, UserChoice& choice, Accounts& accounts);

// "... for VM\root": what a line about a per-user setting of a chosen user ends with; empty
// for the running user's own.
[[nodiscard]] std::wstring ForUser(const TargetUser& user);

}  // namespace mf::cli
