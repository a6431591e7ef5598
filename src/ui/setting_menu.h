// What the menu of a setting's control does, apart from Win32: the registry paths it copies,
// whether "Restore previous value" is offered, and what that puts back.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "registry/earlier_values.h"
#include "registry/gateway.h"
#include "registry/journal.h"
#include "registry/store.h"
#include "tweaks/settings_index.h"

namespace mf::ui {

// Every value the setting writes on this machine now, one full path a line
// ("HKEY_CURRENT_USER\Software\...\NoRun"), lines joined by "\r\n".
[[nodiscard]] std::wstring RegistryPathsOf(const tweaks::Setting& setting,
                                           registry::Gateway& gateway);

// What those values held before this run first changed them, in the setting's order of
// values. Empty when the run has changed none of them: the menu greys the command then.
[[nodiscard]] std::vector<registry::EarlierValue> EarlierValuesOf(const tweaks::Setting& setting,
                                                                  registry::Gateway& gateway,
                                                                  const registry::Journal& journal);

// Puts the values back through `store`: the run's journal, so that it still knows what they
// held at the start of the run. A refusal does not stop the others. Returns the status line's
// message: what was put back, or the first value that could not be.
[[nodiscard]] std::wstring RestoreEarlierValues(std::wstring_view caption,
                                                std::span<const registry::EarlierValue> earlier,
                                                registry::Store& store);

}  // namespace mf::ui
