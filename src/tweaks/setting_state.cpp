/*
 * Compares states and reads a stored value into one without writing. ReadStoredValue sorts a read
 * into present, absent or unreadable. ReadToggleValue then narrows a present value to On or Off by
 * comparing its text.
 */
#include "tweaks/setting_state.h"

#include "registry/value_text.h"

namespace mf::tweaks {

bool SettingState::SameAs(const SettingState& other) const noexcept {
  if (kind != other.kind) return false;
  switch (kind) {
    case StateKind::Text:
      return text == other.text;
    case StateKind::Number:
      return number == other.number;
    case StateKind::Other:
      // Two Other states match only when they have the same stored type and the same bytes.
      return raw.type == other.raw.type && raw.data == other.raw.data;
    default:
      return true;
  }
}

SettingState ReadStoredValue(registry::Gateway& gateway, const registry::ValueLocation& at) {
  SettingState state;
  const registry::Outcome read = gateway.ReadValue(at, state.raw);
  if (read.ok()) {
    state.kind = StateKind::Other;
  } else if (read.error == registry::error::kNotFound) {
    state.kind = StateKind::Absent;
  } else {
    state.kind = StateKind::Unreadable;
    state.error = read;
  }
  return state;
}

SettingState ReadToggleValue(registry::Gateway& gateway, const registry::ValueLocation& at,
                             std::wstring_view checks_text, std::wstring_view unchecks_text) {
  SettingState state = ReadStoredValue(gateway, at);
  if (state.kind != StateKind::Other) return state;
  // raw stays filled in whichever kind results, so an Other state still carries the stored value.
  const std::wstring text = registry::ValueText(state.raw);
  if (text == checks_text) {
    state.kind = StateKind::On;
  } else if (text == unchecks_text) {
    state.kind = StateKind::Off;
  }
  return state;
}

}  // namespace mf::tweaks
