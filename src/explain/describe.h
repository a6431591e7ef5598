// What Marrowfen says about a setting, in the words of the string table: its explanation,
// whom it affects, when a change takes effect, from which version on it has no effect, and
// the notes that the rights and Group Policy add. The window's tool tips, its "Explain"
// command and the console program's list and describe all take their texts from here.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "explain/texts.h"
#include "tweaks/settings_index.h"

namespace mf::explain {

// An explanation is one or two sentences; a whole tool tip, with the control's own tip and
// every note, stays below kMaxToolTipChars.
inline constexpr std::size_t kMaxExplanationChars = 320;
inline constexpr std::size_t kMaxToolTipChars = 1023;

struct SettingDescription {
  std::wstring explanation;  // the setting's text (a list item's with its name), then its caution
  std::wstring scope;        // "This user", "Every user of this computer"
  std::wstring effect;       // "Takes effect at the next sign-in"
  std::wstring_view no_effect_from;  // "Windows Vista", or empty
  std::wstring no_effect;            // "Has no effect on Windows Vista and later.", or empty
};

[[nodiscard]] SettingDescription Describe(const tweaks::Setting& setting, const Texts& texts);

[[nodiscard]] std::wstring ScopeText(tweaks::Scope scope, const Texts& texts);
// Empty for Effect::Unstated.
[[nodiscard]] std::wstring EffectText(tweaks::Effect effect, const Texts& texts);

// The status line's text after a change of `setting` has been saved, when the change takes
// effect only later ("Takes effect at the next sign-in"); empty when it takes effect at once.
[[nodiscard]] std::wstring EffectHint(const tweaks::Setting& setting, const Texts& texts);

// The status line's text after a change of `setting` has been saved: when local Group Policy
// sets a value it writes, that policy puts its own value back ("Saved; local Group Policy puts
// its own value back at its next refresh"), which matters more than when the change would take
// effect; otherwise the EffectHint.
[[nodiscard]] std::wstring HintAfterChange(const tweaks::Setting& setting, bool policy_owned,
                                           const Texts& texts);

// How the rights found at start-up bear on a setting (see rights.h).
enum class RightsMark {
  None,
  NeedsAdministrator,  // machine-wide, and an elevated copy could write it
  Denied,              // machine-wide, and not writable even elevated
};

// The notes a setting's control carries besides its description.
struct ControlNotes {
  std::wstring_view own_tip;  // the control's tool tip of its own, or empty
  RightsMark rights = RightsMark::None;
  bool policy_owned = false;  // Group Policy sets a value it writes
};

// The full text: the control's own tip; the explanation; scope, effect and the version
// note; then what the rights and Group Policy add. One paragraph a line, lines joined by
// `line_break` ("\r\n" for a tool tip, "\n" for a console).
[[nodiscard]] std::wstring FullText(const SettingDescription& description,
                                    const ControlNotes& notes, const Texts& texts,
                                    std::wstring_view line_break = L"\r\n");

// The note for a rights mark or for a value that Group Policy sets; empty for none.
[[nodiscard]] std::wstring RightsNote(RightsMark mark, const Texts& texts);
[[nodiscard]] std::wstring PolicyNote(const Texts& texts);

// The caption of the button that starts an elevated copy.
[[nodiscard]] std::wstring RestartAsAdministratorCaption(const Texts& texts);

// Every fixed text id the functions above draw on (the settings' own ids are in their rows).
[[nodiscard]] std::span<const int> FixedTextIds() noexcept;

}  // namespace mf::explain
