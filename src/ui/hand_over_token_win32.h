// The one-time token of a hand-over. The copy that asks for an elevated copy makes 128 random
// bits and, in the session's namespace, an event named after them, made signalled and
// resetting itself; it passes the token on the elevated copy's command line and keeps the
// event open only until that copy's window is up or it has ended. The new copy takes over
// only when it can open that event and claim it: the first wait takes the signal, so a token
// serves once, and a token nobody made or whose maker stopped waiting opens nothing. The
// same user's other programs could read the token from the asking copy, but a start by hand,
// a shortcut or a replayed command line cannot open a second window beside the running one.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "registry/unique_handles_win32.h"

namespace mf::ui {

class HandOverToken {
 public:
  HandOverToken() = default;
  HandOverToken(const HandOverToken&) = delete;
  HandOverToken& operator=(const HandOverToken&) = delete;

  // Makes a new token and its event (dropping any earlier one); false, with GetLastError's
  // code, when there are no random bits or the event cannot be made as a new one.
  [[nodiscard]] bool Make() noexcept;
  // 32 lower-case hex digits; empty before Make.
  [[nodiscard]] const std::wstring& text() const noexcept { return text_; }
  // Closes the event: the token serves no more.
  void Drop() noexcept;

 private:
  win32::UniqueHandle event_;
  std::wstring text_;
};

// Whether `token` is the live token of a copy that asked for a hand-over, and unused: it is
// used now.
[[nodiscard]] bool ClaimHandOver(std::wstring_view token) noexcept;

}  // namespace mf::ui
