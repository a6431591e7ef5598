// What a setting holds in the registry, or what a caller wants it to hold.
#pragma once

#include <string>

#include "registry/gateway.h"
#include "registry/store.h"

namespace mf::tweaks {

enum class StateKind {
  On,          // a check box or list item that shows checked
  Off,         // ... that shows unchecked
  Text,        // a text setting's text
  Number,      // the recycle bin's percentage
  Other,       // present, but neither state the setting knows: see `raw`
  Absent,      // nothing stored
  Unreadable,  // the registry refused the read, or the value is too large: see `error`
};

struct SettingState {
  StateKind kind = StateKind::Absent;
  std::wstring text;        // Text
  int number = 0;           // Number
  registry::RawValue raw;   // the value as stored, whenever one was read
  registry::Outcome error;  // Unreadable

  static SettingState On() { return {StateKind::On, {}, 0, {}, {}}; }
  static SettingState Off() { return {StateKind::Off, {}, 0, {}, {}}; }
  static SettingState OfText(std::wstring text) {
    return {StateKind::Text, std::move(text), 0, {}, {}};
  }
  static SettingState OfNumber(int n) { return {StateKind::Number, {}, n, {}, {}}; }

  // Same state and, for a text or a number, the same text or number; for Other, the same
  // stored type and bytes.
  [[nodiscard]] bool SameAs(const SettingState& other) const noexcept;
};

// A value read without writing anything: Other with the value as stored, Absent, or
// Unreadable.
[[nodiscard]] SettingState ReadStoredValue(registry::Gateway& gateway,
                                           const registry::ValueLocation& at);

// A value compared as a loader compares it: its text equal to `checks_text` is On, to
// `unchecks_text` Off; any other present value is Other.
[[nodiscard]] SettingState ReadToggleValue(registry::Gateway& gateway,
                                           const registry::ValueLocation& at,
                                           std::wstring_view checks_text,
                                           std::wstring_view unchecks_text);

}  // namespace mf::tweaks
