// Reading a setting's state without writing anything, and giving it a wanted state
// through the very handlers and writers the window's controls use.
#pragma once

#include <optional>

#include "registry/gateway.h"
#include "tweaks/setting_state.h"
#include "tweaks/settings_index.h"
#include "tweaks/status.h"

namespace mf::tweaks {

// What the setting holds now, compared as its page's loader compares it (for a compound
// box, its own read-back rule), but never through a loader: this writes nothing.
// A check box or list item: On, Off, Other, Absent or Unreadable. A text: Text, Other,
// Absent or Unreadable. The percentage: Number, Other, Absent or Unreadable.
[[nodiscard]] SettingState ReadSetting(const Setting& setting, registry::Gateway& gateway);

// Why `wanted` is of the wrong kind for the setting (a text for a check box, a number
// outside 0 to 100), or the empty text when the setting takes it.
[[nodiscard]] std::wstring_view WrongKind(const Setting& setting,
                                          const SettingState& wanted) noexcept;

// Writes `wanted` (On or Off for a toggle, Text for a text, Number 0 to 100 for the
// percentage) as the window would on a click, a "Set" or a typed number; Absent, for any
// setting, deletes every value it writes (one that is not there is as wanted). A wanted state
// of the wrong kind writes nothing and is refused with a reason.
[[nodiscard]] HandlerResult ApplySetting(const Setting& setting, const SettingState& wanted,
                                         registry::Gateway& gateway);

// The state that gives the setting back what a clean Windows holds (its row's
// windows_default): Absent, On or Off; nothing when that is not known.
[[nodiscard]] std::optional<SettingState> WindowsDefaultState(const Setting& setting);

}  // namespace mf::tweaks
