#include "ui/single_instance_win32.h"

namespace mf::ui {

Instance ClaimSingleInstance(const wchar_t* mutex_name, const wchar_t* window_class,
                             const wchar_t* title, DWORD wait) noexcept {
  // The handle is never closed: the name stays held until this process ends.
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, mutex_name);
  if (mutex == nullptr || GetLastError() != ERROR_ALREADY_EXISTS) return Instance::Alone;

  // GetTickCount, not GetTickCount64, which Windows XP lacks; the unsigned difference stays
  // right across the counter's wrap.
  constexpr DWORD kStep = 50;
  const DWORD start = GetTickCount();
  for (;;) {
    if (const HWND running = FindWindowW(window_class, title)) {
      if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
      SetForegroundWindow(running);
      return Instance::OtherActivated;
    }
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= wait) return Instance::NameHeldNoWindow;
    Sleep(wait - elapsed < kStep ? wait - elapsed : kStep);
  }
}

void HoldSingleInstance(const wchar_t* mutex_name) noexcept {
  // The handle is never closed, as above.
  (void)CreateMutexW(nullptr, FALSE, mutex_name);
}

}  // namespace mf::ui
