#include "support/test_stores.h"

#include "registry/memory_store.h"

#ifdef _WIN32
#include <windows.h>

#include "registry/win32_store.h"
#endif

namespace mf::test {

std::vector<Backend> AvailableBackends() {
#ifdef _WIN32
  return {Backend::Memory, Backend::Win32};
#else
  return {Backend::Memory};
#endif
}

std::string BackendName(Backend b) {
  return b == Backend::Memory ? "Memory" : "Win32";
}

std::unique_ptr<registry::Store> MakeStore(Backend b) {
#ifdef _WIN32
  if (b == Backend::Win32) {
    RegDeleteTreeW(HKEY_CURRENT_USER, kScratchKey);
    return std::make_unique<registry::Win32Store>();
  }
#endif
  (void)b;
  return std::make_unique<registry::MemoryStore>();
}

bool KeyExists(Backend b, registry::Store& store, registry::Hive hive, const std::wstring& key) {
#ifdef _WIN32
  if (b == Backend::Win32) {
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
  return static_cast<registry::MemoryStore&>(store).HasKey(hive, key);
}

}  // namespace mf::test
