// Settings named on the command line or in a profile, each with the state asked for: every
// fault of the input found at once, so that one run lists them all.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/profile.h"
#include "base/result.h"
#include "tweaks/setting_state.h"
#include "tweaks/settings_index.h"

namespace mf::cli {

struct WantedSetting {
  const tweaks::Setting* setting = nullptr;
  tweaks::SettingState state;
};

using Faults = std::vector<std::wstring>;

// The setting with this id, or null.
[[nodiscard]] const tweaks::Setting* FindIn(std::span<const tweaks::Setting> settings,
                                            std::wstring_view id);
// "unknown setting "x"; closest: a, b".
[[nodiscard]] std::wstring UnknownId(std::wstring_view id,
                                     std::span<const tweaks::Setting> settings);
// The settings of these ids, in the order given and each once; or the unknown ones.
[[nodiscard]] base::Result<std::vector<const tweaks::Setting*>, Faults> FindAll(
    std::span<const std::wstring> ids, std::span<const tweaks::Setting> settings);

// From ID=VALUE assignments, in the order given. Faults: no '=', an unknown id, a value that
// does not fit its setting, one id given two different values (the same value twice counts
// once).
[[nodiscard]] base::Result<std::vector<WantedSetting>, Faults> FromAssignments(
    std::span<const std::wstring> assignments, std::span<const tweaks::Setting> settings);

// From a profile's entries, in its order. Faults: an unknown id, a value that does not fit.
[[nodiscard]] base::Result<std::vector<WantedSetting>, Faults> FromProfile(
    const formats::Profile& profile, std::span<const tweaks::Setting> settings);

}  // namespace mf::cli
