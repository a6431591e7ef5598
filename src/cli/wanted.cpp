/*
 * Turns a command-line VALUE or a profile value into the state a setting is asked to take, or into
 * a message saying why it does not fit the setting's kind. It also maps a state back to a profile
 * value. Every text state passes through OfText, which refuses a text too long to read back before
 * any change is planned.
 */
#include "cli/wanted.h"

#include "base/ascii_case.h"
#include "cli/setting_text.h"
#include "registry/read_back.h"
#include "registry/value_text.h"
#include "tweaks/percent.h"

namespace mf::cli {
namespace {

using formats::ProfileValue;
using tweaks::SettingKind;
using tweaks::SettingState;
using tweaks::StateKind;

// Gives "ID takes KIND, not GIVEN"; callers quote GIVEN when it is a text.
std::wstring Misfit(const tweaks::Setting& setting, std::wstring_view given) {
  return std::wstring(setting.id) + L" takes " + std::wstring(KindText(setting.kind)) + L", not " +
         std::wstring(given);
}

// A text setting's state, refused here, before any change is planned, when the text is longer
// than can be read back once written.
Wanted OfText(const tweaks::Setting& setting, std::wstring_view text) {
  if (!registry::TextReadsBack(text)) {
    return std::wstring(setting.id) + L" takes a text of at most 32,768 characters; this one " +
           L"would be stored as " +
           registry::TooLargeToReadBack(registry::StringValueBytes(text).size());
  }
  return SettingState::OfText(std::wstring(text));
}

}  // namespace

Wanted WantedFromText(const tweaks::Setting& setting, std::wstring_view text) {
  // Checked first and in any letter case, so "absent" asks for deletion for every kind, a text
  // setting included.
  if (base::EqualsIgnoringCase(text, kAbsentWord)) return SettingState{};
  switch (setting.kind) {
    case SettingKind::Text:
      return OfText(setting, text);
    case SettingKind::Percent:
      // A percentage that ParsePercent rejects breaks out to the misfit message below.
      if (const auto n = tweaks::ParsePercent(text)) return SettingState::OfNumber(*n);
      break;
    case SettingKind::Toggle:
      if (base::EqualsIgnoringCase(text, L"on")) return SettingState::On();
      if (base::EqualsIgnoringCase(text, L"off")) return SettingState::Off();
      break;
  }
  // Reached by every kind whose parse failed; the text is quoted in the message.
  return Misfit(setting, Quote(text));
}

Wanted WantedFromProfile(const tweaks::Setting& setting, const ProfileValue& value) {
  switch (value.kind) {
    case ProfileValue::Kind::Absent:
      return SettingState{};
    case ProfileValue::Kind::Number:
      // The range is checked before the cast to int, so 150 or -1 becomes a misfit that shows the
      // number.
      if (setting.kind == SettingKind::Percent && value.number >= 0 && value.number <= 100) {
        return SettingState::OfNumber(static_cast<int>(value.number));
      }
      return Misfit(setting, std::to_wstring(value.number));
    case ProfileValue::Kind::Boolean:
      if (setting.kind == SettingKind::Toggle) {
        return value.boolean ? SettingState::On() : SettingState::Off();
      }
      return Misfit(setting, value.boolean ? L"true" : L"false");
    case ProfileValue::Kind::Text:
      // A percentage is a JSON number: "10" in quotes is a text. A text is taken as it
      // stands: absence is null in a profile, so "absent" is a text like any other.
      if (setting.kind == SettingKind::Percent) return Misfit(setting, Quote(value.text));
      if (setting.kind == SettingKind::Text) return OfText(setting, value.text);
      // A toggle reaches WantedFromText here, where "on" and "off" match in any letter case.
      return WantedFromText(setting, value.text);
  }
  // Reached only when value.kind is none of the four kinds above.
  return Misfit(setting, L"this value");
}

std::optional<ProfileValue> ProfileValueOf(const SettingState& s) {
  switch (s.kind) {
    case StateKind::On:
      // On and Off are written as the texts "on" and "off", not JSON booleans; WantedFromProfile
      // reads both forms back for a toggle.
      return ProfileValue::OfText(L"on");
    case StateKind::Off:
      return ProfileValue::OfText(L"off");
    case StateKind::Text:
      return ProfileValue::OfText(s.text);
    case StateKind::Number:
      return ProfileValue::OfNumber(s.number);
    case StateKind::Absent:
      return ProfileValue::Absent();
    // These have no profile form and fall through to nullopt.
    case StateKind::Other:
    case StateKind::Unreadable:
      break;
  }
  return std::nullopt;
}

}  // namespace mf::cli
