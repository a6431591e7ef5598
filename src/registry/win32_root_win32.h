// The Win32 handles of the predefined root keys, and the registry view every access uses:
// the 64-bit one, so that a 32-bit build reads and writes what 64-bit Windows applies.
// For Win32 code only.
#pragma once

#include <windows.h>

#include "registry/registry_path.h"

namespace mf::registry {

inline constexpr REGSAM kRegistryView = KEY_WOW64_64KEY;

inline HKEY RootOf(Hive hive) noexcept {
  switch (hive) {
    case Hive::ClassesRoot:
      return HKEY_CLASSES_ROOT;
    case Hive::CurrentUser:
      return HKEY_CURRENT_USER;
    case Hive::LocalMachine:
      return HKEY_LOCAL_MACHINE;
    case Hive::Users:
      return HKEY_USERS;
  }
  return nullptr;
}

}  // namespace mf::registry
