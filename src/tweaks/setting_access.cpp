/*
 * Reads and writes one setting according to its kind, sending each to the reader or writer its row
 * names. Toggles split three ways: a tool-bar button, a compound row with its own handler, or a
 * plain row. ApplySetting checks the wanted state with WrongKind before anything is written. It
 * turns Absent into deleting every value that WrittenValues lists for this machine.
 */
#include "tweaks/setting_access.h"

#include "tweaks/computer_misc.h"
#include "tweaks/ie_control_panel.h"
#include "tweaks/ie_settings.h"

namespace mf::tweaks {
namespace {

constexpr std::wstring_view kWantsOnOff = L"it takes on or off";
constexpr std::wstring_view kWantsText = L"it takes a text";
constexpr std::wstring_view kWantsPercent = L"it takes a whole number from 0 to 100";

// Uses the invalid-parameter error with machine_wide false. RefusalMessage then shows the given
// reason after the caption, as in "Not saved: X: it takes a text".
HandlerResult Refused(std::wstring_view reason) {
  return {{registry::error::kInvalidParameter}, false, reason};
}

// Deletes every value the setting writes.
HandlerResult Remove(const Setting& setting, registry::Gateway& gateway) {
  for (const registry::ValuePath& v : WrittenValues(setting, gateway)) {
    const registry::Outcome outcome = gateway.store().DeleteValue(v.hive, v.key, v.value);
    // A value that is already missing counts as removed. Any other failure stops at that value,
    // and the deletions made before it stay in place.
    if (!outcome.ok() && outcome.error != registry::error::kNotFound) {
      return ResultOf(outcome, v);
    }
  }
  return {};
}
}  // namespace

SettingState ReadSetting(const Setting& setting, registry::Gateway& gateway) {
  switch (setting.kind) {
    case SettingKind::Text:
      return ReadText(gateway, *setting.text);
    case SettingKind::Percent:
      return computer_misc::ReadPercent(gateway);
    case SettingKind::Toggle:
      break;
  }
  if (setting.button != nullptr) {
    // A button is On when its stored text is "1" and Off when it is "0". Any other present value
    // stays Other.
    return ReadToggleValue(gateway, ie_control_panel::ButtonPath(setting.button->name), L"1", L"0");
  }
  return ReadRow(gateway, *setting.toggle);
}

std::wstring_view WrongKind(const Setting& setting, const SettingState& wanted) noexcept {
  // Absent suits every kind, because it means deleting the setting's values.
  if (wanted.kind == StateKind::Absent) return {};
  switch (setting.kind) {
    case SettingKind::Text:
      return wanted.kind == StateKind::Text ? std::wstring_view{} : kWantsText;
    case SettingKind::Percent:
      // A Number outside the range, such as 101 or -1, is refused with the same reason as a state
      // of the wrong kind.
      return wanted.kind == StateKind::Number && wanted.number >= 0 && wanted.number <= 100
                 ? std::wstring_view{}
                 : kWantsPercent;
    case SettingKind::Toggle:
      break;
  }
  return wanted.kind == StateKind::On || wanted.kind == StateKind::Off ? std::wstring_view{}
                                                                       : kWantsOnOff;
}

HandlerResult ApplySetting(const Setting& setting, const SettingState& wanted,
                           registry::Gateway& gateway) {
  // Checked first, so a refused state never reaches a writer.
  if (const auto wrong = WrongKind(setting, wanted); !wrong.empty()) return Refused(wrong);
  if (wanted.kind == StateKind::Absent) return Remove(setting, gateway);
  switch (setting.kind) {
    case SettingKind::Text:
      return SaveText(gateway, *setting.text, wanted.text);
    case SettingKind::Percent:
      return computer_misc::WritePercent(gateway, wanted.number);
    case SettingKind::Toggle:
      break;
  }
  const bool checked = wanted.kind == StateKind::On;
  if (setting.button != nullptr) {
    return ie_control_panel::WriteButton(gateway, setting.button->name, checked);
  }
  const ToggleRow& row = *setting.toggle;
  // A compound row writes through its own handler instead of WriteToggle.
  if (row.kind == Kind::Compound) return row.compound(gateway, checked);
  return WriteToggle(gateway, row, checked);
}

std::optional<SettingState> WindowsDefaultState(const Setting& setting) {
  // Absent maps to a default-built SettingState, whose kind is Absent. NotKnown falls through to
  // an empty result.
  switch (setting.notes().windows_default) {
    case WindowsDefault::Absent:
      return SettingState{};
    case WindowsDefault::On:
      return SettingState::On();
    case WindowsDefault::Off:
      return SettingState::Off();
    case WindowsDefault::NotKnown:
      break;
  }
  return std::nullopt;
}

}  // namespace mf::tweaks
