/*
 * Hands a read callback one registry gateway per target. When the setting is machine-wide or only
 * the running user is chosen, it gets a single gateway over the run's store; otherwise it gets one
 * over each chosen user's hive.
 */
#include "cli/user_reads.h"

#include "registry/user_hive.h"
#include "tweaks/setting_access.h"

namespace mf::cli {

void ForEachUserOf(const tweaks::Setting& setting, const Context& context,
                   const std::function<void(registry::Gateway&, const TargetUser&)>& read) {
  // A machine-wide setting is read once even under --user all, with an empty TargetUser, so
  // ForUser adds no suffix to its lines.
  if (context.users.OwnOnly() || tweaks::ScopeOf(setting) == tweaks::Scope::Machine) {
    registry::Gateway gateway(context.store);
    read(gateway, TargetUser{});
    return;
  }
  for (const TargetUser& user : context.users.targets) {
    registry::UserHiveStore hive(context.store, user.key);
    registry::Gateway of_user(hive);
    read(of_user, user);
  }
}

}  // namespace mf::cli
