// What a setting's row can say about the setting beyond what it writes: where its
// explanation is kept, when a change takes effect, from which Windows version on it no
// longer has any effect, a caution shown after the explanation, and what a clean Windows
// holds for it (windows_default.h). Texts are ids of the string table
// (tweaks/settings_text_ids.h, tweaks/settings_text.rc). Rows that say nothing keep the
// defaults.
#pragma once

#include <string_view>

#include "tweaks/windows_default.h"

namespace mf::tweaks {

enum class Effect {
  Unstated,
  AtOnce,          // the next time the feature is used
  BrowserRestart,  // when the browser starts again
  NextSignIn,      // at the user's next sign-in
  Restart,         // after Windows restarts
};

struct SettingNotes {
  int explanation_id = 0;  // a string of the resource file's table; 0 for none
  Effect effect = Effect::Unstated;
  // The first version on which the setting has no effect ("Windows Vista", "Internet
  // Explorer 10"), or empty when it is not known to stop having one.
  std::wstring_view no_effect_from = {};
  int caution_id = 0;  // a string of the table said after the explanation; 0 for none
  WindowsDefault windows_default = WindowsDefault::NotKnown;
};

}  // namespace mf::tweaks
