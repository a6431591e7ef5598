// The single-instance guard of start-up.
#pragma once

#include <windows.h>

namespace mf::ui {

enum class Instance {
  Alone,             // no other process holds the name: start
  OtherActivated,    // the running copy's window was brought to the front: end at once
  NameHeldNoWindow,  // the name is held but no window of ours appeared: start anyway
};

// How long a start waits for the running copy's window when the name is already held. That
// copy creates its window just after the mutex, so a window that has not appeared by then
// belongs to no copy of ours: any process of the session may hold the name.
inline constexpr DWORD kRunningCopyWait = 3000;

// Opens (or creates) the named mutex and keeps it for the life of the process. When another
// process already had it open, looks for the running copy's main window by class and title
// (an unrelated window titled alike is not taken), every 50 ms for up to `wait` ms; the
// window found is restored when minimised and brought to the foreground. A mutex that
// cannot be opened at all counts as Alone: nothing stops the start.
[[nodiscard]] Instance ClaimSingleInstance(const wchar_t* mutex_name, const wchar_t* window_class,
                                           const wchar_t* title,
                                           DWORD wait = kRunningCopyWait) noexcept;

// Opens (or creates) the named mutex and keeps it for the life of the process, whoever else
// has it: a copy that takes over from the running one does not activate it.
void HoldSingleInstance(const wchar_t* mutex_name) noexcept;

}  // namespace mf::ui
