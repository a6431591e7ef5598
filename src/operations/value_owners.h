// Which setting writes a registry value: the first of the settings given, in order, that
// declares it (compound and adapter-dependent ones as they stand on this machine).
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "registry/earlier_values.h"
#include "registry/gateway.h"
#include "tweaks/settings_index.h"

namespace mf::operations {

class ValueOwners {
 public:
  ValueOwners(std::initializer_list<std::span<const tweaks::Setting>> lists,
              registry::Gateway& gateway);

  // The setting that writes the value, or null for a value no setting writes. A value under
  // HKEY_USERS\<SID> is that user's own HKEY_CURRENT_USER value.
  [[nodiscard]] const tweaks::Setting* Find(const registry::ValuePath& path) const;
  // The settings whose values these are, each once, in the order of their values; a value
  // of none is left out.
  [[nodiscard]] std::vector<const tweaks::Setting*> SettingsOf(
      std::span<const registry::EarlierValue> values) const;

 private:
  std::unordered_map<std::wstring, const tweaks::Setting*> owners_;  // by folded path
};

}  // namespace mf::operations
