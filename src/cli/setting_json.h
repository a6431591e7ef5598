// Settings and their states in the console program's JSON output.
#pragma once

#include "cli/environment.h"
#include "cli/report.h"
#include "explain/describe.h"
#include "tweaks/setting_state.h"
#include "tweaks/settings_index.h"

namespace mf::cli {

// "state": "on" | "off" | "text" | "number" | "other" | "absent" | "unreadable", with
// "value" for a text or number, "stored" for other (as RawText shows it) with "stored_value"
// (ValueJson), "error" for unreadable.
void AddState(Json& object, const tweaks::SettingState& state);

// id, page, caption, scope, kind, the state (AddState), "managed_by_policy" (whether Group
// Policy sets a value the setting writes), and "effect", "no_effect_from" and "explanation"
// when the setting's row has them.
[[nodiscard]] Json SettingJson(const tweaks::Setting& setting, const tweaks::SettingState& state,
                               bool managed_by_policy, Environment& env);

// What the string table says about the setting (explain/describe.h): its explanation with
// its caution, and the version from which it has no effect.
[[nodiscard]] explain::SettingDescription Description(const tweaks::Setting& setting,
                                                      Environment& env);

}  // namespace mf::cli
