// What Marrowfen says about a setting, in the words of the string table: its explanation,
// whom it affects, when a change takes effect, which Windows versions read it, and the notes
// that the rights, Group Policy and the running Windows add. The window's tool tips, its "Explain"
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
  // "Has no effect on Windows Vista and later.", "Read by current Windows (10 and 11).", ...
  std::wstring versions;
};

[[nodiscard]] SettingDescription Describe(const tweaks::Setting& setting, const Texts& texts);

[[nodiscard]] std::wstring ScopeText(tweaks::Scope scope, const Texts& texts);
// Empty for Effect::Unstated.
[[nodiscard]] std::wstring EffectText(tweaks::Effect effect, const Texts& texts);

// What the setting's row says of the Windows versions that read it, as one sentence.
[[nodiscard]] std::wstring VersionsText(const tweaks::WindowsReaders& readers, const Texts& texts);

// Whether Windows of version `running` reads the setting's values (tweaks::ReadOn).
[[nodiscard]] bool ReadHere(const tweaks::Setting& setting,
                            const tweaks::WindowsVersion& running) noexcept;

// The status line's text after a change of `setting` has been saved: on a Windows of version
// `running` that does not read it, "Saved; this version of Windows does not read it";
// otherwise, when the change takes effect only later, when ("Takes effect at the next
// sign-in"); empty when it takes effect at once.
[[nodiscard]] std::wstring EffectHint(const tweaks::Setting& setting, const Texts& texts,
                                      const tweaks::WindowsVersion& running = {});

// The mark beside a control whose setting the running Windows does not read: "(no effect)".
[[nodiscard]] std::wstring NotReadMark(const Texts& texts);

// The status line's text after a change of `setting` has been saved: on a Windows of version
// `running` that does not read it, that this version does not; else, when local Group Policy
// sets a value it writes, that policy puts its own value back ("Saved; local Group Policy puts
// its own value back at its next refresh"), which matters more than when the change would take
// effect; otherwise the EffectHint.
[[nodiscard]] std::wstring HintAfterChange(const tweaks::Setting& setting, bool policy_owned,
                                           const Texts& texts,
                                           const tweaks::WindowsVersion& running = {});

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
  bool read_here = true;      // the running Windows reads the setting's values
};

// The full text: the control's own tip; the explanation; scope, effect and the versions
// that read it; then what the running Windows, the rights and Group Policy add. One paragraph a
// line, lines joined by `line_break` ("\r\n" for a tool tip, "\n" for a console).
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
