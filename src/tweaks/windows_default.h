// What a clean installation of current Windows (10 and 11) holds for a setting, as its row
// states it: the state that "Restore Windows default" and the console program's reset give
// it back. Almost every policy is absent there; a few values Windows writes itself
// (AutoRestartShell = 1). Where a row is not sure of a clean installation's state it says
// "not known", and then nothing offers to reset that setting.
#pragma once

#include <cstdint>

namespace mf::tweaks {

enum class WindowsDefault : std::uint8_t {
  NotKnown,  // no reset is offered
  Absent,    // none of the setting's values is there: a policy "not configured"
  On,        // the value a check box writes when checked
  Off,       // the value it writes when unchecked
};

}  // namespace mf::tweaks
