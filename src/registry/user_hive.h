// Another user's per-user values. The values a setting writes under HKEY_CURRENT_USER live,
// for each user, in that user's own hive, which Windows loads as HKEY_USERS\<the user's SID>
// while the user is signed in (and a program may load under a name of its own): the value
// HKEY_CURRENT_USER\Key\Name of that user is HKEY_USERS\<SID>\Key\Name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "registry/registry_path.h"
#include "registry/store.h"

namespace mf::registry {

// The path in the hive loaded as HKEY_USERS\<user_key> of a per-user path; any other path is
// returned as it is.
[[nodiscard]] ValuePath InUserHive(const ValuePath& path, std::wstring_view user_key);

// The key directly under HKEY_USERS that a path lies in ("S-1-5-21-...-1001"); empty for a
// path of another hive.
[[nodiscard]] std::wstring_view UserKeyOf(const ValuePath& path) noexcept;

// What a path under HKEY_USERS\<key> is in its user's own view, HKEY_CURRENT_USER\...: how a
// value of another user is matched with the setting that writes it. Nothing for a path of
// another hive or a value of HKEY_USERS itself.
[[nodiscard]] std::optional<ValuePath> AsCurrentUser(const ValuePath& path);

// A store that shows one user's hive as HKEY_CURRENT_USER: every call for HKEY_CURRENT_USER
// goes to HKEY_USERS\<user_key> of the store below, every other call passes unchanged. The
// window's handlers, written for the user running them, give another user's settings
// through it.
class UserHiveStore final : public Store {
 public:
  UserHiveStore(Store& below, std::wstring user_key) noexcept
      : below_(below), user_key_(std::move(user_key)) {}

  Outcome CreateKey(Hive hive, std::wstring_view key) noexcept override;
  Outcome SetValue(Hive hive, std::wstring_view key, std::wstring_view name, ValueType type,
                   const std::uint8_t* data, std::size_t size) noexcept override;
  Outcome QueryValue(Hive hive, std::wstring_view key, std::wstring_view name,
                     RawValue& out) noexcept override;
  Outcome DeleteValue(Hive hive, std::wstring_view key, std::wstring_view name) noexcept override;

 private:
  // The hive and key of the store below for a call's hive and key; `moved` holds the key when
  // it is rewritten.
  [[nodiscard]] std::pair<Hive, std::wstring_view> Below(Hive hive, std::wstring_view key,
                                                         std::wstring& moved) const;

  Store& below_;
  std::wstring user_key_;
};

}  // namespace mf::registry
