/*
 * Collects DWORD writes and deletions as steps, then applies them in order as one group through a
 * Transaction. Finish first records each target's earlier state, then runs every step through a
 * Gateway over that transaction. On the first failing step it rolls back and counts what Rollback
 * returns as not put back.
 */
#include "tweaks/change_set.h"

#include "registry/transaction.h"

namespace mf::tweaks {
void ChangeSet::WriteDword(const registry::ValueLocation& at, std::uint32_t value) {
  steps_.push_back({false, registry::OwnedPath(at), value});
}

void ChangeSet::Delete(const registry::ValueLocation& at) {
  steps_.push_back({true, registry::OwnedPath(at), 0});
}

HandlerResult ChangeSet::Finish() {
  registry::Transaction group(gateway_.store());
  registry::Gateway through(group);

  // Every earlier state first: a change that could not be put back is not started.
  for (const Step& step : steps_) {
    const registry::ValuePath& at = step.at;
    const registry::Outcome read = group.Keep(at.hive, at.key, at.value);
    // The flag tells UnreadableBefore whether the path lies under HKEY_LOCAL_MACHINE.
    if (!read.ok()) return UnreadableBefore(read, at.hive == registry::Hive::LocalMachine);
  }

  for (const Step& step : steps_) {
    const registry::Outcome outcome = step.deletes ? through.DeleteRegistryValue(step.at)
                                                   : through.WriteDwordValue(step.at, step.value);
    HandlerResult r = ResultOf(outcome, step.at);
    if (!r.ok()) {
      r.not_put_back = group.Rollback().size();
      return r;
    }
  }
  return {};
}

}  // namespace mf::tweaks
