/*
 * Turns the --user text into a UserChoice: the running user alone, a named account, every loaded
 * person's hive, or the default profile loaded for the run. Faults carry an exit code and a
 * message that quotes the --user text. A name or SID is resolved, then matched without regard to
 * case against the keys loaded under HKEY_USERS, since only a loaded hive can be reached. Hives
 * the choice loads go into its loaded list, and LoadHivesNamed can add the default profile later
 * when earlier values point at it.
 */
#include "cli/users.h"

#include <algorithm>

#include "base/ascii_case.h"
#include "cli/exit_code.h"
#include "registry/user_hive.h"

namespace mf::cli {
namespace {

// Compared with the codes that Lookup and LoadDefaultProfile report: an unmapped name gets the "no
// account" message, and a missing privilege gets exit kNeedsAdmin.
constexpr std::uint32_t kNoSuchAccount = 1332;     // ERROR_NONE_MAPPED
constexpr std::uint32_t kPrivilegeNotHeld = 1314;  // ERROR_PRIVILEGE_NOT_HELD

constexpr std::wstring_view kDefaultProfileName = L"the default profile";

// Most faults exit as bad input; only the default profile's load failures pass another code.
UserFault Fault(std::wstring message, int exit = exit_code::kBadInput) {
  return {exit, std::move(message)};
}

// "DOMAIN\name (S-1-...)", or the SID alone when no account of it is known.
std::wstring Described(Accounts& accounts, const std::wstring& sid) {
  const std::wstring name = accounts.NameOf(sid);
  return name.empty() ? sid : name + L" (" + sid + L")";
}

// The hive loaded under HKEY_USERS for this SID, as the key is spelled there; empty when the
// user's hive is not loaded.
std::wstring LoadedKeyOf(Accounts& accounts, std::wstring_view sid) {
  // Returns the key as spelled under HKEY_USERS rather than the SID as given, so a SID typed in
  // other letter case still matches and later paths use the loaded spelling.
  for (std::wstring& key : accounts.LoadedHives()) {
    if (base::EqualsIgnoringCase(key, sid)) return std::move(key);
  }
  return {};
}

base::Result<UserChoice, UserFault> Named(std::wstring_view text, UserChoice choice,
                                          Accounts& accounts) {
  std::wstring sid;
  std::wstring name;
  const std::wstring quoted = L"--user " + std::wstring(text);
  // A SID text skips the name lookup; its name may come back empty, and the messages then show the
  // SID alone.
  if (IsSidText(text)) {
    sid = text;
    name = accounts.NameOf(sid);
  } else {
    const auto found = accounts.Lookup(text);
    if (!found) {
      return Fault(found.error() == kNoSuchAccount
                       ? quoted + L": there is no account of that name"
                       : quoted + L": the account could not be looked up (error " +
                             std::to_wstring(found.error()) + L")");
    }
    if (!found->user) {
      return Fault(quoted + L": " + found->name +
                   L" is not a user's account (a group, say); name a user");
    }
    sid = found->sid;
    name = found->name;
  }
  const std::wstring key = LoadedKeyOf(accounts, sid);
  // A known account whose hive is not loaded is refused here; nothing is loaded for it.
  if (key.empty()) {
    return Fault(quoted + L": no hive of " + (name.empty() ? sid : name + L" (" + sid + L")") +
                 L" is loaded: the user is not signed in, so their settings cannot be reached");
  }
  choice.asked = UserChoice::Asked::Named;
  // Replaces the default single empty-key target, so OwnOnly turns false.
  choice.targets = {{key, name.empty() ? sid : name}};
  return choice;
}

}  // namespace

bool RefusesOwnHiveWrites(AccountKind running, UserChoice::Asked asked) noexcept {
  return asked == UserChoice::Asked::Nothing && running != AccountKind::Person;
}

base::Result<UserChoice, UserFault> ChooseUsers(std::wstring_view text, Accounts& accounts) {
  UserChoice choice;
  choice.process_sid = accounts.ProcessSid();
  // With no --user the single empty target stays, and only the refusal note may be set; a SID that
  // could not be read is named as such rather than looked up.
  if (text.empty()) {
    if (RefusesOwnHiveWrites(KindOfAccount(choice.process_sid), choice.asked)) {
      choice.refused_account = choice.process_sid.empty()
                                   ? std::wstring(L"an account whose SID could not be read")
                                   : Described(accounts, choice.process_sid);
    }
    return choice;
  }
  // self differs from no --user only in asked, which makes RefusesOwnHiveWrites let its writes
  // through.
  if (text == L"self") {
    choice.asked = UserChoice::Asked::Self;
    return choice;
  }
  if (text == L"all") {
    choice.asked = UserChoice::Asked::All;
    // Drops the default empty-key target so that only loaded hives whose key KindOfAccount calls a
    // person's are listed.
    choice.targets.clear();
    for (const std::wstring& key : accounts.LoadedHives()) {
      if (KindOfAccount(key) != AccountKind::Person) continue;
      const std::wstring name = accounts.NameOf(key);
      choice.targets.push_back({key, name.empty() ? key : name});
    }
    // An empty list is a fault, which keeps targets from ever being empty.
    if (choice.targets.empty()) {
      return Fault(L"--user all: no person's hive is loaded: no one is signed in");
    }
    return choice;
  }
  if (text == L"default") {
    auto loaded = accounts.LoadDefaultProfile();
    if (!loaded) {
      const HiveFault& fault = loaded.error();
      return Fault(
          L"--user default: the default profile's hive could not be loaded: " + fault.message,
          fault.error == kPrivilegeNotHeld ? exit_code::kNeedsAdmin : exit_code::kRefused);
    }
    choice.asked = UserChoice::Asked::Default;
    // The hive handle kept in loaded holds the hive loaded while any copy of the choice lives.
    choice.loaded.push_back(std::move(*loaded));
    choice.targets = {{std::wstring(kDefaultProfileKey), std::wstring(kDefaultProfileName)}};
    return choice;
  }
  // Any other text is taken as an account name or a SID.
  return Named(text, std::move(choice), accounts);
}

std::optional<UserFault> LoadHivesNamed(std::span<const registry::EarlierValue> values,
                                        UserChoice& choice, Accounts& accounts) {
  // named means some earlier value's path lies under the default profile's key; loaded means this
  // choice already targets it. A load happens only when named is true and loaded is false, as in
  // an undo run without --user whose values include the default profile.
  const bool named = std::any_of(values.begin(), values.end(), [](const auto& v) {
    return base::EqualsIgnoringCase(registry::UserKeyOf(v.path), kDefaultProfileKey);
  });
  const bool loaded = std::any_of(choice.targets.begin(), choice.targets.end(),
                                  [](const TargetUser& u) { return u.key == kDefaultProfileKey; });
  if (!named || loaded) return std::nullopt;
  auto hive = accounts.LoadDefaultProfile();
  if (!hive) {
    return UserFault{
        hive.error().error == kPrivilegeNotHeld ? exit_code::kNeedsAdmin : exit_code::kRefused,
        L"the default profile's hive could not be loaded: " + hive.error().message};
  }
  // The hive is only kept alive here; targets are left as they were.
  choice.loaded.push_back(std::move(*hive));
  return std::nullopt;
}

std::wstring ForUser(const TargetUser& user) {
  // An empty key, the running user's own, gets no suffix; otherwise " for " plus the name, e.g. "
  // for the default profile".
  return user.key.empty() ? std::wstring() : L" for " + user.name;
}

}  // namespace mf::cli
