// Reading a setting for the users a run has chosen: a machine-wide setting once, a per-user
// one in each chosen user's hive.
#pragma once

#include <functional>

#include "cli/context.h"
#include "registry/gateway.h"
#include "tweaks/settings_index.h"

namespace mf::cli {

// Calls `read` once with a gateway onto the run's store (and the running user) for a
// machine-wide setting or when no other users were chosen, else once for each chosen user
// with a gateway that shows that user's hive as HKEY_CURRENT_USER.
void ForEachUserOf(const tweaks::Setting& setting, const Context& context,
                   const std::function<void(registry::Gateway&, const TargetUser&)>& read);

}  // namespace mf::cli
