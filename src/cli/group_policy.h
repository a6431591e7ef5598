// Local Group Policy as the console program tells of it: which values it sets (it puts its
// own back at every policy refresh, so a change to one does not last), and the policy files
// that could not be read.
#pragma once

#include <string_view>

#include "cli/context.h"
#include "cli/report.h"
#include "explain/policy_owned.h"

namespace mf::cli {

// How the text output marks a setting or a change of a value that local Group Policy sets.
inline constexpr std::wstring_view kManagedByPolicy = L"managed by Group Policy";

// The values local Group Policy sets; a policy file that could not be read is noted, and
// owns nothing.
[[nodiscard]] const explain::PolicyOwnership& GroupPolicy(Context& context, Report& report);

}  // namespace mf::cli
