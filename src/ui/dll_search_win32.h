// Where the libraries this process loads by name are looked for.
#pragma once

#include <windows.h>

namespace mf::ui {

enum class DllSearch {
  SystemFolderOnly,      // SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)
  CurrentFolderDropped,  // SetDllDirectoryW(L""): the system lacks SetDefaultDllDirectories
  Unchanged,             // both calls failed
};

// Narrows the search for libraries loaded by name from here on. Windows 8 and later (and
// Windows 7 with its update) have SetDefaultDllDirectories: only the system folder is
// searched. Older systems lack it, so it is looked up in `kernel32` rather than imported;
// there SetDllDirectoryW(L"") at least takes the current folder out of the search. The
// libraries the program imports are resolved before any of this runs: the exe's load
// configuration (load_config_win32.cpp) asks the loader for the system folder there.
DllSearch RestrictDllSearchPath(HMODULE kernel32) noexcept;

}  // namespace mf::ui
