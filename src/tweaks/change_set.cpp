#include "tweaks/change_set.h"

#include "registry/registry_path.h"

namespace mf::tweaks {

void ChangeSet::Remember(registry::Hive hive, std::wstring_view key, std::wstring_view name) {
  Before before{hive, std::wstring(key), std::wstring(name), false, {}};
  before.existed = gateway_.store().QueryValue(hive, key, name, before.value).ok();
  undo_.push_back(std::move(before));
}

bool ChangeSet::WriteDword(std::wstring_view path, std::int16_t value) {
  if (failed_) return false;
  if (const auto parsed = registry::ParseRegistryPath(path)) {
    Remember(parsed->hive, parsed->key, parsed->value);
  }
  const auto outcome = gateway_.WriteDwordValue(path, value);
  if (outcome.ok()) return true;
  if (!undo_.empty()) undo_.pop_back();  // the refused change made nothing to undo
  failure_ = ResultOf(outcome, path);
  failed_ = true;
  return false;
}

bool ChangeSet::Delete(std::uint32_t hive_handle, std::wstring_view subkey,
                       std::wstring_view name) {
  if (failed_) return false;
  const auto hive = registry::HiveFromHandle(hive_handle);
  if (hive) Remember(*hive, subkey, name);
  const auto outcome = gateway_.DeleteRegistryValue(hive_handle, subkey, name);
  if (outcome.ok()) return true;
  if (hive) undo_.pop_back();
  failure_ = {outcome, hive == registry::Hive::LocalMachine, {}};
  failed_ = true;
  return false;
}

HandlerResult ChangeSet::Finish() {
  if (!failed_) return {};
  for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
    auto& store = gateway_.store();
    if (it->existed) {
      (void)store.SetValue(it->hive, it->key, it->name,
                           static_cast<registry::ValueType>(it->value.type), it->value.data.data(),
                           it->value.data.size());
    } else {
      (void)store.DeleteValue(it->hive, it->key, it->name);
    }
  }
  undo_.clear();
  return failure_;
}

}  // namespace mf::tweaks
