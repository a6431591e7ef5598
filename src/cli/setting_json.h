// Settings and their states in the console program's JSON output.
#pragma once

#include "cli/environment.h"
#include "cli/report.h"
#include "tweaks/setting_state.h"
#include "tweaks/settings_index.h"

namespace mf::cli {

// "state": "on" | "off" | "text" | "number" | "other" | "absent" | "unreadable", with
// "value" for a text or number, "stored" for other (as RawText shows it), "error" for
// unreadable.
void AddState(Json& object, const tweaks::SettingState& state);

// id, page, caption, scope, kind, the state (AddState), and "effect" and "explanation" when
// the setting's row has them.
[[nodiscard]] Json SettingJson(const tweaks::Setting& setting, const tweaks::SettingState& state,
                               Environment& env);

// The setting's explanation from the string table, or the empty text.
[[nodiscard]] std::wstring Explanation(const tweaks::Setting& setting, Environment& env);

}  // namespace mf::cli
