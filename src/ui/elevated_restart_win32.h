// "Restart as administrator": starts this program elevated with the page that is shown, and
// tells when the new copy's window is up, so that this copy can end.
#pragma once

#include <windows.h>

#include "registry/unique_handles_win32.h"
#include "ui/hand_over_token_win32.h"
#include "ui/navigation.h"

namespace mf::ui {

class ElevatedRestart {
 public:
  enum class Start { Started, Cancelled, Failed };
  enum class Progress { Waiting, Up, Ended };

  ElevatedRestart() = default;
  ElevatedRestart(const ElevatedRestart&) = delete;
  ElevatedRestart& operator=(const ElevatedRestart&) = delete;

  // Asks Windows to run this program's own file as administrator (the "runas" verb), with
  // the hand-over argument for `page` and a new one-time token, which stays live while this
  // object does. Cancelled when the user declined the prompt.
  Start Begin(HWND owner, Frame page);
  // The error of a failed start.
  [[nodiscard]] DWORD error() const noexcept { return error_; }
  // Whether the new copy has shown its main window, or ended without one.
  [[nodiscard]] Progress Poll(HWND own_window) const;

 private:
  win32::UniqueHandle process_;
  DWORD error_ = 0;
  HandOverToken token_;
};

}  // namespace mf::ui
