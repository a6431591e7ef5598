/*
 * Builds a setting's texts from the string table. Arrays indexed by the enums turn scope, effect
 * and rights into text ids, where id 0 means no text. Describe gathers the explanation, scope,
 * effect and version note into a SettingDescription, and FullText joins that with the control's
 * notes. EffectHint and HintAfterChange choose one status-line text by precedence: not read on the
 * running Windows first, then Group Policy ownership, then a delayed effect.
 */
#include "explain/describe.h"

#include <array>

#include "tweaks/ie_control_panel_catalogue.h"
#include "tweaks/settings_text_ids.h"

namespace mf::explain {
namespace {

using tweaks::Effect;
using tweaks::Scope;

// Indexed by the enums.
constexpr std::array<int, 2> kScopeIds{IDS_SCOPE_USER, IDS_SCOPE_MACHINE};
// Each position must follow the enum's order, since the enum value is cast to an index. The 0 at
// the first position means no text, and TextOrEmpty turns it into an empty string.
constexpr std::array<int, 5> kEffectIds{0, IDS_EFFECT_AT_ONCE, IDS_EFFECT_BROWSER_RESTART,
                                        IDS_EFFECT_NEXT_SIGN_IN, IDS_EFFECT_RESTART};
// RightsMark::None is position 0, so it gives an empty note.
constexpr std::array<int, 3> kRightsIds{0, IDS_NOTE_NEEDS_ADMINISTRATOR, IDS_NOTE_MACHINE_DENIED};

// Kept in step with every fixed id used in this file. The size is spelled out, so a new id needs
// the size raised too.
constexpr std::array<int, 22> kFixedIds{
    IDS_SCOPE_USER,
    IDS_SCOPE_MACHINE,
    IDS_EFFECT_AT_ONCE,
    IDS_EFFECT_BROWSER_RESTART,
    IDS_EFFECT_NEXT_SIGN_IN,
    IDS_EFFECT_RESTART,
    IDS_NO_EFFECT_FROM,
    IDS_NOTE_NEEDS_ADMINISTRATOR,
    IDS_NOTE_MACHINE_DENIED,
    IDS_NOTE_POLICY_OWNED,
    IDS_RESTART_AS_ADMINISTRATOR,
    IDS_READ_BY_CURRENT,
    IDS_READ_BY_NONE,
    IDS_READERS_NOT_KNOWN,
    IDS_NOTE_NOT_READ_HERE,
    IDS_SAVED_NOT_READ,
    IDS_MARK_NOT_READ,
    IDS_SUPPORTED_CURRENT,
    IDS_SUPPORTED_AND_EARLIER,
    IDS_SUPPORTED_NONE,
    IDS_SUPPORTED_NOT_KNOWN,
    IDS_HINT_POLICY_OWNED,
};

// Id 0 never reaches texts.Text.
std::wstring TextOrEmpty(int id, const Texts& texts) {
  return id == 0 ? std::wstring() : texts.Text(id);
}

// Appends `more` to `out`, with `between` when both have text.
void AppendSentence(std::wstring& out, std::wstring_view more, std::wstring_view between) {
  // A separator goes in only between two non-empty parts. Appending "A" to "" gives "A"; then
  // appending "B" with ". " gives "A. B".
  if (more.empty()) return;
  if (!out.empty()) out += between;
  out += more;
}

}  // namespace

SettingDescription Describe(const tweaks::Setting& setting, const Texts& texts) {
  const tweaks::SettingNotes& notes = setting.notes();
  SettingDescription d;
  d.explanation = TextOrEmpty(notes.explanation_id, texts);
  // The list item's name is filled in before the caution is appended, so the caution is never
  // passed through FillIn.
  if (setting.button != nullptr) d.explanation = FillIn(d.explanation, setting.button->name);
  AppendSentence(d.explanation, TextOrEmpty(notes.caution_id, texts), L" ");
  d.scope = ScopeText(tweaks::ScopeOf(setting), texts);
  d.effect = EffectText(notes.effect, texts);
  // no_effect_from stays an empty view unless the reach is Until.
  if (notes.readers.reach == tweaks::Reach::Until)
    d.no_effect_from = notes.readers.ignored_from.name;
  d.versions = VersionsText(notes.readers, texts);
  return d;
}

std::wstring VersionsText(const tweaks::WindowsReaders& readers, const Texts& texts) {
  // Unstated, and any value outside the listed cases, falls through to an empty string.
  switch (readers.reach) {
    case tweaks::Reach::Current:
      return texts.Text(IDS_READ_BY_CURRENT);
    case tweaks::Reach::Until:
      return FillIn(texts.Text(IDS_NO_EFFECT_FROM), readers.ignored_from.name);
    case tweaks::Reach::Never:
      return texts.Text(IDS_READ_BY_NONE);
    case tweaks::Reach::NotKnown:
      return texts.Text(IDS_READERS_NOT_KNOWN);
    case tweaks::Reach::Unstated:
      break;
  }
  return {};
}

bool ReadHere(const tweaks::Setting& setting, const tweaks::WindowsVersion& running) noexcept {
  return tweaks::ReadOn(setting.notes().readers, running);
}

std::wstring ScopeText(Scope scope, const Texts& texts) {
  return texts.Text(kScopeIds[static_cast<std::size_t>(scope)]);
}

std::wstring EffectText(Effect effect, const Texts& texts) {
  return TextOrEmpty(kEffectIds[static_cast<std::size_t>(effect)], texts);
}

std::wstring EffectHint(const tweaks::Setting& setting, const Texts& texts,
                        const tweaks::WindowsVersion& running) {
  // A setting the running Windows does not read gets the not-read text, whatever its effect.
  if (!ReadHere(setting, running)) return texts.Text(IDS_SAVED_NOT_READ);
  const Effect effect = setting.notes().effect;
  // A change that takes effect at once, or whose effect is unstated, needs no hint.
  if (effect == Effect::AtOnce || effect == Effect::Unstated) return {};
  return EffectText(effect, texts);
}

std::wstring NotReadMark(const Texts& texts) {
  return texts.Text(IDS_MARK_NOT_READ);
}

std::wstring HintAfterChange(const tweaks::Setting& setting, bool policy_owned, const Texts& texts,
                             const tweaks::WindowsVersion& running) {
  // Not being read outranks policy ownership, and ownership outranks the effect hint.
  if (!ReadHere(setting, running)) return texts.Text(IDS_SAVED_NOT_READ);
  if (policy_owned) return texts.Text(IDS_HINT_POLICY_OWNED);
  return EffectHint(setting, texts, running);
}

std::wstring RightsNote(RightsMark mark, const Texts& texts) {
  return TextOrEmpty(kRightsIds[static_cast<std::size_t>(mark)], texts);
}

std::wstring PolicyNote(const Texts& texts) {
  return texts.Text(IDS_NOTE_POLICY_OWNED);
}

std::wstring RestartAsAdministratorCaption(const Texts& texts) {
  return texts.Text(IDS_RESTART_AS_ADMINISTRATOR);
}

std::wstring FullText(const SettingDescription& description, const ControlNotes& notes,
                      const Texts& texts, std::wstring_view line_break) {
  // With scope "This user", effect "Takes effect at the next sign-in" and versions V, facts
  // becomes "This user. Takes effect at the next sign-in. V". When scope and effect are both
  // empty, no period is added and V stands alone.
  std::wstring facts = description.scope;
  AppendSentence(facts, description.effect, L". ");
  if (!facts.empty()) facts += L'.';
  AppendSentence(facts, description.versions, L" ");

  // The paragraphs go in a fixed order: own tip, explanation, facts, not-read note, rights,
  // policy. Each one joins only if it is non-empty.
  std::wstring out;
  AppendSentence(out, notes.own_tip, line_break);
  AppendSentence(out, description.explanation, line_break);
  AppendSentence(out, facts, line_break);
  if (!notes.read_here) AppendSentence(out, texts.Text(IDS_NOTE_NOT_READ_HERE), line_break);
  AppendSentence(out, RightsNote(notes.rights, texts), line_break);
  if (notes.policy_owned) AppendSentence(out, PolicyNote(texts), line_break);
  return out;
}

// The span views a static array, so it stays valid for the whole program.
std::span<const int> FixedTextIds() noexcept {
  return kFixedIds;
}

}  // namespace mf::explain
