// What a setting's row can say about the setting beyond what it writes: where its
// explanation is kept, when a change takes effect, which Windows versions read it, a caution
// shown after the explanation, and what a clean Windows holds for it (windows_default.h).
// Texts are ids of the string table
// (tweaks/settings_text_ids.h, tweaks/settings_text.rc). Rows that say nothing keep the
// defaults.
#pragma once

#include "tweaks/windows_readers.h"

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
  // Which Windows versions read the setting's values (windows_readers.h); every row of the
  // catalogues states it.
  WindowsReaders readers = {};
  int caution_id = 0;  // a string of the table said after the explanation; 0 for none
  WindowsDefault windows_default = WindowsDefault::NotKnown;
};

}  // namespace mf::tweaks
