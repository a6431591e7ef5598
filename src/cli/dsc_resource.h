// The resource that Windows' configuration engine (DSC version 3) runs for Marrowfen: its
// manifest, the file shipped beside the console program, and the JSON schema of its instance,
// both made from the settings' rows. An instance is what a profile's "settings" holds: setting
// ids mapped to the states wanted, so that one schema serves both.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/report.h"
#include "tweaks/settings_index.h"

namespace mf::cli::dsc {

inline constexpr std::string_view kResourceType = "Marrowfen/Settings";
inline constexpr std::string_view kManifestFileName = "marrowfen.dsc.resource.json";

// The engine's own properties the instance carries: whether an instance has the states asked
// for (test) and whether a change needs a restart to take effect (set).
inline constexpr std::string_view kInDesiredState = "_inDesiredState";
inline constexpr std::string_view kRebootRequested = "_rebootRequested";

// What get shows for a setting whose values are neither of the states its kind can be asked
// for (a toggle's value that is neither on nor off, a percentage out of range): allowed in the
// schema so that the state can be shown, refused when it is asked for.
inline constexpr std::string_view kOtherWord = "other";

// Every setting a property (its kind's JSON types and allowed values, its caption as title),
// the engine's two properties, and no others.
[[nodiscard]] Json InstanceSchema(std::span<const tweaks::Setting> settings);

// The resource's manifest: its type, `version` (major.minor.patch), the console program's
// dsc operations with the instance on standard input, its exit codes and the schema.
[[nodiscard]] Json ResourceManifest(std::string_view version,
                                    std::span<const tweaks::Setting> settings);

// The manifest as its file holds it: UTF-8, two blanks of indent, LF line ends.
[[nodiscard]] std::string ManifestText(std::string_view version,
                                       std::span<const tweaks::Setting> settings);

}  // namespace mf::cli::dsc
