// What a setting's row can say about the setting beyond what it writes: where its
// explanation is kept, when a change takes effect, and from which Windows version on it
// no longer has any effect. Rows that say nothing keep the defaults.
#pragma once

#include <string_view>

namespace mf::tweaks {

enum class Effect {
  Unstated,
  AtOnce,
  BrowserRestart,
  NextSignIn,
  Restart,
};

struct SettingNotes {
  int explanation_id = 0;  // a string of the resource file's table; 0 for none
  Effect effect = Effect::Unstated;
  std::wstring_view no_effect_from = {};  // a Windows version, or empty when not known
};

}  // namespace mf::tweaks
