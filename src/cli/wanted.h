// The state a command line or a profile asks a setting to have, checked against the setting's
// kind: on or off for a check box or list item, a text that can be read back once written
// (at most 32,768 characters) for a text setting, 0 to 100 for the percentage; or absent, the
// setting's values deleted: JSON null in a profile, the word "absent" on the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formats/profile.h"
#include "base/result.h"
#include "tweaks/setting_state.h"
#include "tweaks/settings_index.h"

namespace mf::cli {

// A state of kind On, Off, Text, Number or Absent, or why the value does not fit the setting.
using Wanted = base::Result<tweaks::SettingState, std::wstring>;

// The word that asks for a setting's values to be absent: ID=absent. It means the same for
// every kind of setting, a text setting too (as `get` shows it: absent, where a text is in
// quotation marks); the text "absent" itself is given in a profile.
inline constexpr std::wstring_view kAbsentWord = L"absent";

// From the VALUE of ID=VALUE: "absent" or, by the setting's kind, "on" or "off" (any letter
// case), the text as it stands, or the percentage in decimal digits.
[[nodiscard]] Wanted WantedFromText(const tweaks::Setting& setting, std::wstring_view text);
// From a profile's value: null, "on" or "off" or true or false, a text as it stands, or the
// percentage as a JSON number.
[[nodiscard]] Wanted WantedFromProfile(const tweaks::Setting& setting,
                                       const formats::ProfileValue& value);

// What a profile holds for a setting in this state; nothing for Other and Unreadable, which
// no profile value can ask for.
[[nodiscard]] std::optional<formats::ProfileValue> ProfileValueOf(const tweaks::SettingState& s);

}  // namespace mf::cli
