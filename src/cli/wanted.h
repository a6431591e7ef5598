// The state a command line or a profile asks a setting to have, checked against the setting's
// kind: on or off for a check box or list item, a text that can be read back once written
// (at most 32,768 characters) for a text setting, 0 to 100 for the percentage; and, from a
// profile only, absent (JSON null): the setting's values deleted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formats/profile.h"
#include "formats/result.h"
#include "tweaks/setting_state.h"
#include "tweaks/settings_index.h"

namespace mf::cli {

// A state of kind On, Off, Text, Number or Absent, or why the value does not fit the setting.
using Wanted = formats::Result<tweaks::SettingState, std::wstring>;

// From the VALUE of ID=VALUE: "on" or "off" (any letter case), the text as it stands, or the
// percentage in decimal digits.
[[nodiscard]] Wanted WantedFromText(const tweaks::Setting& setting, std::wstring_view text);
[[nodiscard]] Wanted WantedFromProfile(const tweaks::Setting& setting,
                                       const formats::ProfileValue& value);

// What a profile holds for a setting in this state; nothing for Other and Unreadable, which
// no profile value can ask for.
[[nodiscard]] std::optional<formats::ProfileValue> ProfileValueOf(const tweaks::SettingState& s);

}  // namespace mf::cli
