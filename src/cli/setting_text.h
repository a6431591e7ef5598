// How the console program names settings' states, stored values, scopes, kinds and effects in
// its text output.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "registry/registry_path.h"
#include "registry/store.h"
#include "tweaks/setting_notes.h"
#include "tweaks/setting_state.h"
#include "tweaks/settings_index.h"

namespace mf::cli {

// A text in double quotes, with \ and " escaped by a backslash and control characters as
// registry::EscapedText shows them, so that it stays on its line and shows where it begins
// and ends.
[[nodiscard]] std::wstring Quote(std::wstring_view text);
// A stored value: REG_DWORD 0x00000001 (1), REG_SZ "text", REG_BINARY 01 02 ff.
[[nodiscard]] std::wstring RawText(const registry::RawValue& value);
// A value before or after a change: RawText, or "absent".
[[nodiscard]] std::wstring ValueOrAbsent(const std::optional<registry::RawValue>& value);

// on, off, "text", 42, absent, other: REG_SZ "x", unreadable (error 5).
[[nodiscard]] std::wstring StateText(const tweaks::SettingState& state);
// "user" or "machine", and the long form "this user" or "every user of the machine".
[[nodiscard]] std::wstring_view ScopeWord(tweaks::Scope scope);
[[nodiscard]] std::wstring_view ScopeText(tweaks::Scope scope);
// "on or off", "a text", "a whole number from 0 to 100".
[[nodiscard]] std::wstring_view KindText(tweaks::SettingKind kind);
// "toggle", "text", "percent": the kind's name in JSON.
[[nodiscard]] std::wstring_view KindWord(tweaks::SettingKind kind);
// "at once", "after a restart", ...; empty when the row does not say.
[[nodiscard]] std::wstring_view EffectText(tweaks::Effect effect);
// "at-once", "restart", ...: the effect's name in JSON; empty when the row does not say.
[[nodiscard]] std::wstring_view EffectWord(tweaks::Effect effect);
// Which Windows versions read a setting: "read by current Windows (10 and 11)", "no effect
// from Windows Vista on", "read by no version of Windows", "not known".
[[nodiscard]] std::wstring ReadByText(const tweaks::WindowsReaders& readers);
// The same as one word for JSON: "current", "earlier" (only versions before
// "no_effect_from"), "none" or "unknown".
[[nodiscard]] std::wstring_view ReadByWord(const tweaks::WindowsReaders& readers) noexcept;

// Said after a change of a setting that the running Windows does not read, in the words of
// the window's status line (the string table's IDS_SAVED_NOT_READ).
inline constexpr std::wstring_view kSavedNotRead =
    L"Saved; this version of Windows does not read it";

}  // namespace mf::cli
