/*
 * Maps paths and store calls between the running user's view and another user's hive under
 * HKEY_USERS. KeyInHive joins a user key and a subkey, InUserHive and AsCurrentUser convert whole
 * paths each way, and UserKeyOf reads the user key back out of a path. UserHiveStore rewrites each
 * call's hive and key through Below, then forwards the call to the wrapped store, turning any
 * exception from building the new key into kNotEnoughMemory.
 */
#include "registry/user_hive.h"

namespace mf::registry {
namespace {

// The backslash is added only for a non-empty key, so the root of user "S-1" stays "S-1" rather
// than "S-1\", and "S-1" with "Software\X" gives "S-1\Software\X".
std::wstring KeyInHive(std::wstring_view user_key, std::wstring_view key) {
  std::wstring moved(user_key);
  if (!key.empty()) {
    moved += L'\\';
    moved += key;
  }
  return moved;
}

}  // namespace

ValuePath InUserHive(const ValuePath& path, std::wstring_view user_key) {
  if (path.hive != Hive::CurrentUser) return path;
  return {Hive::Users, KeyInHive(user_key, path.key), path.value};
}

std::wstring_view UserKeyOf(const ValuePath& path) noexcept {
  if (path.hive != Hive::Users) return {};
  const std::wstring_view key = path.key;
  // With no backslash, find returns npos and substr keeps the whole key, so both "S-1" and
  // "S-1\Software" yield "S-1".
  return key.substr(0, key.find(L'\\'));
}

std::optional<ValuePath> AsCurrentUser(const ValuePath& path) {
  // An empty key is a value of HKEY_USERS itself, which lies in no user's hive.
  if (path.hive != Hive::Users || path.key.empty()) return std::nullopt;
  const auto slash = path.key.find(L'\\');
  // A key that is only the user key becomes the empty key, the root of HKEY_CURRENT_USER, while
  // "S-1\Software\X" becomes "Software\X", the reverse of InUserHive.
  return ValuePath{Hive::CurrentUser,
                   slash == std::wstring::npos ? std::wstring() : path.key.substr(slash + 1),
                   path.value};
}

std::pair<Hive, std::wstring_view> UserHiveStore::Below(Hive hive, std::wstring_view key,
                                                        std::wstring& moved) const {
  if (hive != Hive::CurrentUser) return {hive, key};
  // The caller owns `moved`, so the returned view stays valid until the forwarded call returns; a
  // local string here would leave the view dangling.
  moved = KeyInHive(user_key_, key);
  return {Hive::Users, moved};
}

Outcome UserHiveStore::CreateKey(Hive hive, std::wstring_view key) noexcept {
  try {
    std::wstring moved;
    const auto [h, k] = Below(hive, key, moved);
    return below_.CreateKey(h, k);
  } catch (...) {
    // Any exception, such as an allocation failure while building the key, becomes
    // kNotEnoughMemory so that the noexcept override never throws.
    return {error::kNotEnoughMemory};
  }
}

Outcome UserHiveStore::SetValue(Hive hive, std::wstring_view key, std::wstring_view name,
                                ValueType type, const std::uint8_t* data,
                                std::size_t size) noexcept {
  try {
    std::wstring moved;
    const auto [h, k] = Below(hive, key, moved);
    return below_.SetValue(h, k, name, type, data, size);
  } catch (...) {
    return {error::kNotEnoughMemory};
  }
}

Outcome UserHiveStore::QueryValue(Hive hive, std::wstring_view key, std::wstring_view name,
                                  RawValue& out) noexcept {
  try {
    std::wstring moved;
    const auto [h, k] = Below(hive, key, moved);
    return below_.QueryValue(h, k, name, out);
  } catch (...) {
    return {error::kNotEnoughMemory};
  }
}

Outcome UserHiveStore::DeleteValue(Hive hive, std::wstring_view key,
                                   std::wstring_view name) noexcept {
  try {
    std::wstring moved;
    const auto [h, k] = Below(hive, key, moved);
    return below_.DeleteValue(h, k, name);
  } catch (...) {
    return {error::kNotEnoughMemory};
  }
}

}  // namespace mf::registry
