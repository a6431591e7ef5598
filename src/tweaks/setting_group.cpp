/*
 * Applies many changes as one. First every wanted state is checked. Then the current contents of
 * every value any change writes are kept in a transaction. Only after that are the changes made,
 * through a gateway over that transaction. The first refused change rolls the whole group back,
 * and the result counts whatever could not be restored.
 */
#include "tweaks/setting_group.h"

#include "registry/transaction.h"
#include "tweaks/setting_access.h"

namespace mf::tweaks {
namespace {

GroupResult Failed(const Setting& setting, HandlerResult refusal,
                   std::vector<registry::RestoreFailure> not_put_back = {}) {
  // The refusal's count follows the list of values not put back, so the message can say how many
  // stayed changed.
  refusal.not_put_back = not_put_back.size();
  GroupResult r{&setting, refusal, std::move(not_put_back), {}};
  r.message = RefusalMessage(setting.caption, r.refusal);
  return r;
}

}  // namespace

GroupResult ApplyAll(std::span<const SettingChange> changes, registry::Gateway& gateway) {
  for (const SettingChange& c : changes) {
    if (const auto wrong = WrongKind(*c.setting, c.wanted); !wrong.empty()) {
      return Failed(*c.setting, {{registry::error::kInvalidParameter}, false, wrong});
    }
  }

  registry::Transaction group(gateway.store());
  registry::Gateway through(group);
  for (const SettingChange& c : changes) {
    // Paths are resolved through the outer gateway before any write. This includes the DHCP
    // adapter's path.
    for (const registry::ValuePath& v : WrittenValues(*c.setting, gateway)) {
      const registry::Outcome read = group.Keep(v.hive, v.key, v.value);
      if (!read.ok()) {
        return Failed(*c.setting, UnreadableBefore(read, v.hive == registry::Hive::LocalMachine));
      }
    }
  }
  for (const SettingChange& c : changes) {
    const HandlerResult r = ApplySetting(*c.setting, c.wanted, through);
    if (!r.ok()) {
      // A compound handler has already put back its own changes; what it could not put
      // back is counted with the group's.
      const std::size_t own = r.not_put_back;
      GroupResult failed = Failed(*c.setting, r, group.Rollback());
      // Adds the compound handler's own count to the group's count. The message is then rebuilt,
      // because Failed wrote it from the group's count alone.
      failed.refusal.not_put_back += own;
      failed.message = RefusalMessage(c.setting->caption, failed.refusal);
      return failed;
    }
  }
  return {};
}

}  // namespace mf::tweaks
