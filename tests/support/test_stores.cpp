/*
 * Builds the stores that the backend-parameterised tests run against, and answers whether a key
 * exists in each. Off Windows only the in-memory store can be made. On Windows, each real-registry
 * store first has the scratch tree under HKEY_CURRENT_USER deleted, so every store starts empty.
 * KeyExists asks the registry itself, not the store, for those backends.
 */
#include "support/test_stores.h"

#include "registry/memory_store.h"

#ifdef _WIN32
#include <windows.h>

#include "registry/win32_store.h"
#endif

namespace mf::test {

std::vector<Backend> AvailableBackends() {
#ifdef _WIN32
  return {Backend::Memory, Backend::Win32, Backend::Win32KeptKeys};
#else
  return {Backend::Memory};
#endif
}

std::string BackendName(Backend b) {
  switch (b) {
    case Backend::Memory:
      return "Memory";
    case Backend::Win32:
      return "Win32";
    case Backend::Win32KeptKeys:
      return "Win32KeptKeys";
  }
  // Reached only for a value outside the enum's three members, since the switch returns for each
  // of them.
  return "?";
}

std::unique_ptr<registry::Store> MakeStore(Backend b) {
#ifdef _WIN32
  if (b != Backend::Memory) {
    RegDeleteTreeW(HKEY_CURRENT_USER, kScratchKey);
    if (b == Backend::Win32KeptKeys) {
      // As the console program runs a change: each key opened once, to read and to change.
      auto kept = std::make_unique<registry::Win32Store>(registry::Win32Store::Keys::KeepOpen);
      kept->OpenKeysToChange();
      return kept;
    }
    return std::make_unique<registry::Win32Store>(registry::Win32Store::Keys::CloseEach);
  }
#endif
  (void)b;
  return std::make_unique<registry::MemoryStore>();
}

bool KeyExists(Backend b, registry::Store& store, registry::Hive hive, const std::wstring& key) {
#ifdef _WIN32
  if (b != Backend::Memory) {
    HKEY root = hive == registry::Hive::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    HKEY k = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &k) != ERROR_SUCCESS) {
      return false;
    }
    RegCloseKey(k);
    return true;
  }
#endif
  (void)b;
  // The cast holds only because MakeStore gives a MemoryStore for Backend::Memory; a store made
  // any other way must not be passed with that backend.
  return static_cast<registry::MemoryStore&>(store).HasKey(hive, key);
}

}  // namespace mf::test
