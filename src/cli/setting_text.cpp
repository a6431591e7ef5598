/*
 * Turns settings' states, stored registry values and the enum values of the settings table into
 * text for the console program. Each enum has two renderings: a "Text" function giving prose for
 * plain output and a "Word" function giving a single token for JSON. RawText is the core formatter
 * for stored values, and Quote, StateText and ValueOrAbsent build on it. Hex is a local
 * fixed-width hex formatter that RawText uses for DWORDs and byte dumps.
 */
#include "cli/setting_text.h"

#include "formats/reg_file.h"
#include "registry/escaped_text.h"
#include "registry/value_text.h"

namespace mf::cli {
namespace {

// A binary value longer than this shows only its first 64 bytes, followed by its total length.
constexpr std::size_t kMostBytesShown = 64;

// Fills the digits from the right, taking the low four bits and shifting right each step, so the
// result is zero-padded and lowercase. For example, Hex(0x1A, 4) gives "001a", and only the low
// digits*4 bits ever appear.
std::wstring Hex(std::uint32_t n, int digits) {
  constexpr std::wstring_view kDigits = L"0123456789abcdef";
  std::wstring out(static_cast<std::size_t>(digits), L'0');
  for (int i = digits - 1; i >= 0; --i, n >>= 4)
    out[static_cast<std::size_t>(i)] = kDigits[n & 0xF];
  return out;
}

}  // namespace

std::wstring Quote(std::wstring_view text) {
  std::wstring quoted;
  // This reserves only the input length; each escape adds one more character.
  quoted.reserve(text.size());
  for (const wchar_t c : text) {
    // The .reg-style backslash goes in before EscapedText runs, so the added backslashes also pass
    // through EscapedText.
    if (formats::TakesRegEscape(static_cast<char32_t>(c))) quoted += L'\\';
    quoted += c;
  }
  return L"\"" + registry::EscapedText(quoted, registry::Brackets::Keep) + L"\"";
}

std::wstring RawText(const registry::RawValue& value) {
  const auto type = static_cast<registry::ValueType>(value.type);
  std::wstring out = registry::TypeName(value.type);
  // A DWORD is shown as a number only when it has exactly four bytes, read little-endian. For
  // example, the bytes 01 00 00 00 give n = 1 and "… 0x00000001 (1)". Any other length falls
  // through to the byte dump below.
  if (type == registry::ValueType::Dword && value.data.size() == 4) {
    const std::uint32_t n = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                            (static_cast<std::uint32_t>(value.data[3]) << 24);
    return out + L" 0x" + Hex(n, 8) + L" (" + std::to_wstring(n) + L")";
  }
  // A string value is shown as quoted text only when its byte count is even; an odd count falls
  // through to the hex bytes.
  if ((type == registry::ValueType::String || type == registry::ValueType::ExpandString) &&
      value.data.size() % 2 == 0) {
    return out + L" " + Quote(registry::ValueText(value));
  }
  // This covers empty data of any type not handled above, including a DWORD with no bytes.
  if (value.data.empty()) return out + L" (no data)";
  // A 100-byte REG_BINARY shows 64 two-digit pairs, then " ... (100 bytes)"; a value of 64 bytes
  // or fewer shows all its bytes with no count.
  for (std::size_t i = 0; i < value.data.size() && i < kMostBytesShown; ++i) {
    out += L" " + Hex(value.data[i], 2);
  }
  if (value.data.size() > kMostBytesShown) {
    out += L" ... (" + std::to_wstring(value.data.size()) + L" bytes)";
  }
  return out;
}

std::wstring ValueOrAbsent(const std::optional<registry::RawValue>& value) {
  return value ? RawText(*value) : L"absent";
}

std::wstring StateText(const tweaks::SettingState& state) {
  using tweaks::StateKind;
  switch (state.kind) {
    case StateKind::On:
      return L"on";
    case StateKind::Off:
      return L"off";
    case StateKind::Text:
      return Quote(state.text);
    case StateKind::Number:
      return std::to_wstring(state.number);
    case StateKind::Other:
      return L"other: " + RawText(state.raw);
    case StateKind::Absent:
      return L"absent";
    case StateKind::Unreadable:
      return L"unreadable (error " + std::to_wstring(state.error.error) + L")";
  }
  // This is reached only by a kind outside the enum's listed values; the same holds for the "?"
  // fallbacks below.
  return L"?";
}

std::wstring_view ScopeWord(tweaks::Scope scope) {
  // Every scope other than Machine reads as user.
  return scope == tweaks::Scope::Machine ? L"machine" : L"user";
}

std::wstring_view ScopeText(tweaks::Scope scope) {
  return scope == tweaks::Scope::Machine ? L"every user of the machine" : L"this user";
}

std::wstring_view KindText(tweaks::SettingKind kind) {
  switch (kind) {
    case tweaks::SettingKind::Toggle:
      return L"on or off";
    case tweaks::SettingKind::Text:
      return L"a text";
    case tweaks::SettingKind::Percent:
      return L"a whole number from 0 to 100";
  }
  return L"?";
}

std::wstring_view KindWord(tweaks::SettingKind kind) {
  switch (kind) {
    case tweaks::SettingKind::Toggle:
      return L"toggle";
    case tweaks::SettingKind::Text:
      return L"text";
    case tweaks::SettingKind::Percent:
      return L"percent";
  }
  return L"?";
}

// Unstated, and any value outside the enum, give an empty view, which callers test to leave the
// effect out.
std::wstring_view EffectText(tweaks::Effect effect) {
  switch (effect) {
    case tweaks::Effect::AtOnce:
      return L"at once";
    case tweaks::Effect::BrowserRestart:
      return L"when the browser starts again";
    case tweaks::Effect::NextSignIn:
      return L"at the next sign-in";
    case tweaks::Effect::Restart:
      return L"after a restart";
    case tweaks::Effect::Unstated:
      break;
  }
  return {};
}

std::wstring_view EffectWord(tweaks::Effect effect) {
  switch (effect) {
    case tweaks::Effect::AtOnce:
      return L"at-once";
    case tweaks::Effect::BrowserRestart:
      return L"browser-restart";
    case tweaks::Effect::NextSignIn:
      return L"next-sign-in";
    case tweaks::Effect::Restart:
      return L"restart";
    case tweaks::Effect::Unstated:
      break;
  }
  return {};
}

// Until names the version from readers.ignored_from; NotKnown and Unstated both end in "not
// known".
std::wstring ReadByText(const tweaks::WindowsReaders& readers) {
  switch (readers.reach) {
    case tweaks::Reach::Current:
      return L"read by current Windows (10 and 11)";
    case tweaks::Reach::Until:
      return L"no effect from " + std::wstring(readers.ignored_from.name) + L" on";
    case tweaks::Reach::Never:
      return L"read by no version of Windows";
    case tweaks::Reach::NotKnown:
    case tweaks::Reach::Unstated:
      break;
  }
  return L"not known";
}

// This mirrors ReadByText case for case, so the text output and the JSON output agree on every
// reach.
std::wstring_view ReadByWord(const tweaks::WindowsReaders& readers) noexcept {
  switch (readers.reach) {
    case tweaks::Reach::Current:
      return L"current";
    case tweaks::Reach::Until:
      return L"earlier";
    case tweaks::Reach::Never:
      return L"none";
    case tweaks::Reach::NotKnown:
    case tweaks::Reach::Unstated:
      break;
  }
  return L"unknown";
}

}  // namespace mf::cli
