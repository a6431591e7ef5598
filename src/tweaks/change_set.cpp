#include "tweaks/change_set.h"

#include "registry/transaction.h"

namespace mf::tweaks {
void ChangeSet::WriteDword(std::wstring_view path, std::uint32_t value) {
  steps_.push_back({false, std::wstring(path), 0, {}, {}, value});
}

void ChangeSet::Delete(std::uint32_t hive_handle, std::wstring_view subkey,
                       std::wstring_view name) {
  steps_.push_back({true, {}, hive_handle, std::wstring(subkey), std::wstring(name), 0});
}

HandlerResult ChangeSet::Finish() {
  registry::Transaction group(gateway_.store());
  registry::Gateway through(group);

  // Every earlier state first: a change that could not be put back is not started.
  for (const Step& step : steps_) {
    std::optional<registry::ValuePath> at;
    if (step.deletes) {
      if (const auto hive = registry::HiveFromHandle(step.hive_handle)) {
        at = registry::ValuePath{*hive, step.subkey, step.name};
      }
    } else {
      at = registry::ParseRegistryPath(step.path);
    }
    if (!at) continue;  // the write itself reports the bad path
    const registry::Outcome read = group.Keep(at->hive, at->key, at->value);
    if (!read.ok()) return UnreadableBefore(read, at->hive == registry::Hive::LocalMachine);
  }

  for (const Step& step : steps_) {
    HandlerResult r;
    if (step.deletes) {
      const registry::Outcome outcome =
          through.DeleteRegistryValue(step.hive_handle, step.subkey, step.name);
      r = {outcome, step.hive_handle == registry::kLocalMachineHandle, {}};
    } else {
      r = ResultOf(through.WriteDwordValue(step.path, step.value), step.path);
    }
    if (!r.ok()) {
      r.not_put_back = group.Rollback().size();
      return r;
    }
  }
  return {};
}

}  // namespace mf::tweaks
