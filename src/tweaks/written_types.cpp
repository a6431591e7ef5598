/*
 * Runs a setting's handlers once for each state of its kind, over a recording store stacked on a
 * held write layer, then reduces the recorded value writes to distinct paths and types.
 */
#include "tweaks/written_types.h"

#include <algorithm>

#include "registry/recording_store.h"
#include "registry/write_hold.h"
#include "tweaks/setting_access.h"

namespace mf::tweaks {
namespace {

// One state of each value the setting's kind takes: enough to run every branch of its
// handlers that writes.
std::vector<SettingState> StatesOf(const Setting& setting) {
  // Text and Percent each get one state; Toggle falls through to on, then off.
  switch (setting.kind) {
    case SettingKind::Text:
      return {SettingState::OfText(L"x")};
    case SettingKind::Percent:
      return {SettingState::OfNumber(0)};
    case SettingKind::Toggle:
      break;
  }
  return {SettingState::On(), SettingState::Off()};
}

}  // namespace

std::vector<WrittenType> WrittenTypes(const Setting& setting, registry::Gateway& gateway) {
  // While the scope is held, writes do not reach the real store, and the recorder above the hold
  // takes each one down.
  registry::WriteHold hold(gateway.store());
  const registry::WriteHold::Scope held(hold);
  registry::RecordingStore recording(hold);
  registry::Gateway probe(recording);
  // The results are dropped: only the recorded operations count.
  for (const SettingState& state : StatesOf(setting)) (void)ApplySetting(setting, state, probe);

  std::vector<WrittenType> written;
  for (const registry::RecordedOp& op : recording.ops()) {
    if (op.kind != registry::RecordedOp::Kind::SetValue) continue;
    // A match needs both the type and the full path, so one value written with two types gives two
    // entries.
    const bool seen = std::any_of(written.begin(), written.end(), [&op](const WrittenType& w) {
      return w.type == op.type && w.path.hive == op.hive && w.path.key == op.key &&
             w.path.value == op.name;
    });
    if (!seen) written.push_back({{op.hive, op.key, op.name}, op.type});
  }
  return written;
}

}  // namespace mf::tweaks
