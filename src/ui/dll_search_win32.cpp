/*
 * Narrows where libraries are looked for at run time. It tries SetDefaultDllDirectories, found by
 * lookup in kernel32, and falls back to SetDllDirectoryW, reporting which of them took effect.
 */
#include "ui/dll_search_win32.h"

namespace mf::ui {

DllSearch RestrictDllSearchPath(HMODULE kernel32) noexcept {
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  // A null module skips the lookup and goes straight to the fallback.
  const auto set_default =
      kernel32 == nullptr ? nullptr
                          : reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(
                                GetProcAddress(kernel32, "SetDefaultDllDirectories")));
  if (set_default != nullptr && set_default(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    return DllSearch::SystemFolderOnly;
  }
  return SetDllDirectoryW(L"") ? DllSearch::CurrentFolderDropped : DllSearch::Unchanged;
}

}  // namespace mf::ui
