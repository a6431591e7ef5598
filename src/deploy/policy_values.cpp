/*
 * Works out what a setting's chosen state writes. It runs the setting's own handler against an
 * in-memory registry that records every write and deletion. Note merges values so that each
 * appears once, at the place it was first touched, with its latest state. ValuesOf gives one
 * setting's values, and RecordOf turns one value into a Group Policy record. PolicyRecords passes
 * every change through Note into one shared list, then splits that list by hive.
 */
#include "deploy/policy_values.h"

#include <algorithm>

#include "operations/reg_values.h"
#include "registry/gateway.h"
#include "registry/memory_store.h"
#include "registry/recording_store.h"
#include "tweaks/setting_access.h"
#include "tweaks/status.h"
#include "tweaks/computer_misc_catalogue.h"

namespace mf::deploy {
namespace {

using registry::RecordedOp;

// Keeps a value's latest state, at the place of its first.
void Note(std::vector<PolicyValue>& values, PolicyValue value) {
  // A linear search through the list, with identity decided by operations::SameValue. Merging n
  // values costs on the order of n squared comparisons.
  const auto same = std::find_if(values.begin(), values.end(), [&value](const PolicyValue& v) {
    return operations::SameValue(v.path, value.path);
  });
  if (same == values.end()) {
    values.push_back(std::move(value));
  } else {
    same->value = std::move(value.value);
  }
}

// One declared key that holds the service-name placeholder is enough to refuse the whole setting.
bool DependsOnTheMachine(const tweaks::Setting& setting) {
  const std::vector<registry::ValuePath> declared = tweaks::DeclaredValues(setting);
  return std::any_of(declared.begin(), declared.end(), [](const registry::ValuePath& path) {
    return path.key.find(tweaks::computer_misc::kServiceNamePlaceholder) != std::wstring::npos;
  });
}

}  // namespace

base::Result<std::vector<PolicyValue>, std::wstring> ValuesOf(const tweaks::Setting& setting,
                                                              const tweaks::SettingState& wanted) {
  if (DependsOnTheMachine(setting)) {
    return std::wstring(L"its value is named after each machine's network adapter");
  }
  std::vector<PolicyValue> values;
  // For Absent no handler runs: every declared value becomes a deletion, and Note folds duplicate
  // declarations into one.
  if (wanted.kind == tweaks::StateKind::Absent) {
    for (registry::ValuePath& path : tweaks::DeclaredValues(setting)) {
      Note(values, {std::move(path), {}});
    }
    return values;
  }
  // Every value the setting declares is there beforehand, as nothing a handler would take
  // for a state of its own, so that a handler that removes a value only when one is there
  // (the installer-logging box) still says so.
  registry::MemoryStore before;
  // Each placeholder has type None and no data, and a failed write of one is ignored.
  for (const registry::ValuePath& path : tweaks::DeclaredValues(setting)) {
    (void)before.SetValue(path.hive, path.key, path.value, registry::ValueType::None, nullptr, 0);
  }
  // The gateway writes through the recorder, which passes calls on to `before` and keeps each call
  // in order.
  registry::RecordingStore recording(before);
  registry::Gateway gateway(recording);
  const tweaks::HandlerResult result = tweaks::ApplySetting(setting, wanted, gateway);
  // A refusal returns before any recorded operation is read, so a refused state yields no values.
  if (!result.ok()) return tweaks::RefusalMessage(setting.caption, result);
  for (const RecordedOp& op : recording.ops()) {
    registry::ValuePath path{op.hive, op.key, op.name};
    // A failed SetValue is skipped. Operations of other kinds are not recorded as values.
    if (op.kind == RecordedOp::Kind::SetValue && op.outcome.ok()) {
      Note(values, {std::move(path), registry::RawValue{op.type, op.data}});
    } else if (op.kind == RecordedOp::Kind::DeleteValue) {
      // The deletion says what the state wants, whether or not there was a value.
      Note(values, {std::move(path), std::nullopt});
    }
  }
  // The hive check runs after collecting, so the first value outside both hives, in first-touched
  // order, names the fault.
  for (const PolicyValue& v : values) {
    if (v.path.hive != registry::Hive::LocalMachine && v.path.hive != registry::Hive::CurrentUser) {
      return std::wstring(L"it writes ") + registry::ValuePathText(v.path) +
             L", which is in neither half of a policy";
    }
  }
  return values;
}

formats::PolicyRecord RecordOf(const PolicyValue& value) {
  if (!value.value) return formats::DeletionRecord(value.path.key, value.path.value);
  return formats::ValueRecord(value.path.key, value.path.value, *value.value);
}

// A refused setting goes to left_out and none of its values enter `all`; later changes are still
// processed. When change A and then change B both touch value X, X keeps A's place with B's state.
PolicyHalves PolicyRecords(std::span<const tweaks::SettingChange> changes) {
  std::vector<PolicyValue> all;
  PolicyHalves halves;
  for (const tweaks::SettingChange& change : changes) {
    auto values = ValuesOf(*change.setting, change.wanted);
    if (!values) {
      halves.left_out.push_back(std::wstring(change.setting->id) + L": " + values.error());
      continue;
    }
    for (PolicyValue& v : *values) Note(all, std::move(v));
  }
  // ValuesOf has already refused any other hive, so each value lands in exactly one half.
  for (const PolicyValue& v : all) {
    if (v.path.hive == registry::Hive::LocalMachine) {
      halves.machine.push_back(RecordOf(v));
    } else if (v.path.hive == registry::Hive::CurrentUser) {
      halves.user.push_back(RecordOf(v));
    }
  }
  return halves;
}

}  // namespace mf::deploy
