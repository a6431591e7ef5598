// What a setting's chosen state writes, value by value, on any machine: the ground of the
// Group Policy files and of the policy definitions. The window's own handlers run over a
// registry in memory that holds nothing but a placeholder for each value the setting
// declares, and their writes and deletions are taken down, so a policy sets exactly what a
// click would; a state of "absent" deletes every value the setting declares.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/policy_file.h"
#include "base/result.h"
#include "registry/registry_path.h"
#include "registry/store.h"
#include "tweaks/setting_group.h"
#include "tweaks/setting_state.h"
#include "tweaks/settings_index.h"

namespace mf::deploy {

// One value as a state leaves it: set to `value`, or deleted when there is none.
struct PolicyValue {
  registry::ValuePath path;
  std::optional<registry::RawValue> value;
};

// The values that giving `setting` the state `wanted` (On, Off, Text, Number or Absent)
// sets or deletes, each once with its last state, in the order first touched. Refused with
// the reason: a setting whose value differs from machine to machine (the DHCP box names
// the network adapter each machine has), a state of the wrong kind, a handler's refusal.
[[nodiscard]] base::Result<std::vector<PolicyValue>, std::wstring> ValuesOf(
    const tweaks::Setting& setting, const tweaks::SettingState& wanted);

// The records of Group Policy's two halves: values under HKEY_LOCAL_MACHINE (the Machine
// folder) and under HKEY_CURRENT_USER (the User folder).
struct PolicyHalves {
  std::vector<formats::PolicyRecord> machine;
  std::vector<formats::PolicyRecord> user;
  // The settings that no policy file can carry, each as "id: why".
  std::vector<std::wstring> left_out;
};

// The records of every change, in the order given; where two settings touch one value, the
// later one's state is the value's. A deleted value is a "**del.<name>" record.
[[nodiscard]] PolicyHalves PolicyRecords(std::span<const tweaks::SettingChange> changes);

// The record that gives one value its state.
[[nodiscard]] formats::PolicyRecord RecordOf(const PolicyValue& value);

}  // namespace mf::deploy
