// Values that Group Policy owns: it sets them (or deletes them) at every policy refresh, so
// a change Marrowfen makes to one is put back. Built from the records of the local policy
// files (Registry.pol, read by formats/policy_file.h); the hive is the file's.
//
// A record owns a value when it
//   - sets the value (its name is the value name);
//   - is "**del.<name>": policy deletes the value;
//   - is "**delvals.": policy deletes every value of its key;
//   - is "**DeleteValues": its text lists the names it deletes, separated by ';'.
// Other commands ("**soft." sets a value only where there is none, "**DeleteKeys",
// "**SecureKey") own nothing. Keys and names compare without ASCII letter case, and a key's
// leading or trailing backslashes do not count.
#pragma once

#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "formats/policy_file.h"
#include "registry/gateway.h"
#include "registry/registry_path.h"
#include "tweaks/settings_index.h"

namespace mf::explain {

class PolicyOwnership {
 public:
  // Takes the records of one policy file; `hive` is HKEY_LOCAL_MACHINE for the Machine
  // file, HKEY_CURRENT_USER for the User file.
  void Add(registry::Hive hive, std::span<const formats::PolicyRecord> records);

  [[nodiscard]] bool empty() const noexcept { return values_.empty() && keys_.empty(); }
  [[nodiscard]] bool Owns(const registry::ValuePath& value) const;
  // The values the setting writes on this machine now (the DHCP box's through the adapter
  // the registry names) that policy owns.
  [[nodiscard]] std::vector<registry::ValuePath> OwnedValues(const tweaks::Setting& setting,
                                                             registry::Gateway& gateway) const;
  [[nodiscard]] bool Owns(const tweaks::Setting& setting, registry::Gateway& gateway) const;

 private:
  using Key = std::pair<registry::Hive, std::wstring>;  // the key folded
  std::set<std::pair<Key, std::wstring>> values_;       // with the value name folded
  std::set<Key> keys_;                                  // every value of the key
};

}  // namespace mf::explain
