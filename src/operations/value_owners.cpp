/*
 * Maps each registry value a setting writes to that setting, looked up by folded path. The
 * constructor asks tweaks::WrittenValues for every setting against the gateway; Find and
 * SettingsOf only read the map afterwards.
 */
#include "operations/value_owners.h"

#include <algorithm>

#include "operations/reg_values.h"
#include "registry/user_hive.h"

namespace mf::operations {

ValueOwners::ValueOwners(std::initializer_list<std::span<const tweaks::Setting>> lists,
                         registry::Gateway& gateway) {
  for (const auto settings : lists) {
    for (const tweaks::Setting& s : settings) {
      for (const registry::ValuePath& v : tweaks::WrittenValues(s, gateway)) {
        // emplace leaves an existing entry as it is, so when two settings write one value, the
        // first in list order owns it.
        owners_.emplace(FoldedPath(v), &s);
      }
    }
  }
}

const tweaks::Setting* ValueOwners::Find(const registry::ValuePath& path) const {
  // Another user's value is the per-user value of the same name in that user's hive.
  const auto own = registry::AsCurrentUser(path);
  // A path that AsCurrentUser does not translate is looked up as given.
  const auto it = owners_.find(FoldedPath(own ? *own : path));
  return it == owners_.end() ? nullptr : it->second;
}

std::vector<const tweaks::Setting*> ValueOwners::SettingsOf(
    std::span<const registry::EarlierValue> values) const {
  std::vector<const tweaks::Setting*> settings;
  for (const auto& v : values) {
    const tweaks::Setting* owner = Find(v.path);
    // The linear search keeps each setting once, placed where its first value came.
    if (owner != nullptr && std::find(settings.begin(), settings.end(), owner) == settings.end()) {
      settings.push_back(owner);
    }
  }
  return settings;
}

}  // namespace mf::operations
