// The administrative template of Marrowfen's Group Policy settings, made from the settings'
// rows: one category per page under a "Marrowfen" category, and one policy per setting whose
// values all lie under a policies key (Software\Policies or
// Software\Microsoft\Windows\CurrentVersion\Policies, in either hive, in any letter case).
// A policy's enabled state writes what checking the box writes, its disabled state what
// unchecking it writes; a setting of one value gets enabledValue and disabledValue, one of
// several values (Content Advisor) enabledList and disabledList, a deletion <delete/>.
// Its caption and explanation are the settings' own texts.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "explain/texts.h"
#include "formats/admx.h"
#include "tweaks/settings_index.h"

namespace mf::deploy {

// Whether a key below its hive is, or lies under, a policies key.
[[nodiscard]] bool IsPolicyKey(std::wstring_view key) noexcept;

// A setting the template cannot carry, and why.
struct LeftOut {
  const tweaks::Setting* setting = nullptr;
  std::wstring reason;
};

struct Template {
  formats::PolicyDefinitions definitions;
  formats::PolicyResources resources;            // en-US
  std::vector<const tweaks::Setting*> policies;  // the setting of each policy, in order
  std::vector<LeftOut> left_out;
};

[[nodiscard]] Template MakeTemplate(std::span<const tweaks::Setting> settings,
                                    const explain::Texts& texts);

// The policy name of a setting's id: "computer.disable-shutdown" -> "Computer_DisableShutdown".
[[nodiscard]] std::wstring PolicyName(std::wstring_view id);

}  // namespace mf::deploy
