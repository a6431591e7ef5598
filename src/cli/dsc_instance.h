// An instance of the configuration engine's resource (see dsc_resource.h) as the engine hands
// it over on standard input, and a setting's state as an instance shows it.
#pragma once

#include <optional>

#include "cli/context.h"
#include "cli/report.h"
#include "formats/profile.h"
#include "tweaks/setting_state.h"

namespace mf::cli::dsc {

// The settings standard input names, each with the value it asks for, in its order, read as a
// profile's "settings" is; the engine's own properties (names beginning with '_') left out.
// Input that is empty or only blanks names none. Nothing after reporting why: input larger
// than a profile may be, or JSON that is not an object of ids and values.
[[nodiscard]] std::optional<formats::Profile> ReadInstance(Context& context, Report& report);

// "on", "off", the text, the percentage, null for absent, "other"; nothing for a state that
// could not be read.
[[nodiscard]] std::optional<Json> InstanceValue(const tweaks::SettingState& state);

}  // namespace mf::cli::dsc
