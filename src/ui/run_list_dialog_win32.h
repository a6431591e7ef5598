// Restore a backup...: a dialog that lists the runs of the run log, newest first, with when
// each began, what it was, whether its changes stand and the settings it changed; the user
// chooses one to undo, or another backup file.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mf::ui {

// One line of the list.
struct RunRow {
  std::uint32_t number = 0;
  std::wstring time;      // local time
  std::wstring kind;      // "apply", "undo of run 7"
  std::wstring state;     // "finished, in effect"
  std::wstring settings;  // the captions of the settings it changed
};

struct RunChoice {
  enum class Kind { Run, OtherFile };
  Kind kind = Kind::Run;
  std::uint32_t number = 0;  // for Run
};

// Shows the dialog; nothing when it is cancelled.
[[nodiscard]] std::optional<RunChoice> ChooseRun(HWND owner, const std::vector<RunRow>& rows);

}  // namespace mf::ui
