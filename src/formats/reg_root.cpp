/*
 * Maps each root key a .reg file may name to its spelled-out name and to a registry hive, and
 * back, and builds a key's full path from its root and subkey.
 */
#include "formats/reg_file.h"

namespace mf::formats {

std::wstring_view RootName(RegRoot root) noexcept {
  switch (root) {
    case RegRoot::ClassesRoot:
      return L"HKEY_CLASSES_ROOT";
    case RegRoot::CurrentUser:
      return L"HKEY_CURRENT_USER";
    case RegRoot::LocalMachine:
      return L"HKEY_LOCAL_MACHINE";
    case RegRoot::Users:
      return L"HKEY_USERS";
    case RegRoot::CurrentConfig:
      return L"HKEY_CURRENT_CONFIG";
  }
  // Reached only for a value outside the listed enumerators; KeyPath then gets an empty root name.
  return {};
}

std::optional<registry::Hive> HiveOf(RegRoot root) noexcept {
  switch (root) {
    case RegRoot::ClassesRoot:
      return registry::Hive::ClassesRoot;
    case RegRoot::CurrentUser:
      return registry::Hive::CurrentUser;
    case RegRoot::LocalMachine:
      return registry::Hive::LocalMachine;
    case RegRoot::Users:
      return registry::Hive::Users;
    case RegRoot::CurrentConfig:
      // HKEY_CURRENT_CONFIG has no registry::Hive counterpart, so it falls through to nothing.
      break;
  }
  return std::nullopt;
}

std::wstring KeyPath(const RegKey& key) {
  std::wstring path(RootName(key.root));
  // An empty subkey names the root itself, so no backslash is added: root CurrentUser with subkey
  // Software gives HKEY_CURRENT_USER\Software, and with no subkey gives HKEY_CURRENT_USER.
  if (!key.key.empty()) path += L"\\" + key.key;
  return path;
}

RegRoot RootOf(registry::Hive hive) noexcept {
  switch (hive) {
    case registry::Hive::ClassesRoot:
      return RegRoot::ClassesRoot;
    case registry::Hive::LocalMachine:
      return RegRoot::LocalMachine;
    case registry::Hive::Users:
      return RegRoot::Users;
    case registry::Hive::CurrentUser:
      // CurrentUser, and any hive value not listed, takes the fallback below.
      break;
  }
  return RegRoot::CurrentUser;
}

}  // namespace mf::formats
