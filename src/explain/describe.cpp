#include "explain/describe.h"

#include <array>

#include "tweaks/settings_text_ids.h"

namespace mf::explain {
namespace {

using tweaks::Effect;
using tweaks::Scope;

// Indexed by the enums.
constexpr std::array<int, 2> kScopeIds{IDS_SCOPE_USER, IDS_SCOPE_MACHINE};
constexpr std::array<int, 5> kEffectIds{0, IDS_EFFECT_AT_ONCE, IDS_EFFECT_BROWSER_RESTART,
                                        IDS_EFFECT_NEXT_SIGN_IN, IDS_EFFECT_RESTART};
constexpr std::array<int, 3> kRightsIds{0, IDS_NOTE_NEEDS_ADMINISTRATOR, IDS_NOTE_MACHINE_DENIED};

constexpr std::array<int, 12> kFixedIds{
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
    IDS_HINT_POLICY_OWNED,
};

std::wstring TextOrEmpty(int id, const Texts& texts) {
  return id == 0 ? std::wstring() : texts.Text(id);
}

// Appends `more` to `out`, with `between` when both have text.
void AppendSentence(std::wstring& out, std::wstring_view more, std::wstring_view between) {
  if (more.empty()) return;
  if (!out.empty()) out += between;
  out += more;
}

}  // namespace

SettingDescription Describe(const tweaks::Setting& setting, const Texts& texts) {
  const tweaks::SettingNotes& notes = setting.notes();
  SettingDescription d;
  d.explanation = TextOrEmpty(notes.explanation_id, texts);
  if (setting.button != nullptr) d.explanation = FillIn(d.explanation, setting.button->name);
  AppendSentence(d.explanation, TextOrEmpty(notes.caution_id, texts), L" ");
  d.scope = ScopeText(tweaks::ScopeOf(setting), texts);
  d.effect = EffectText(notes.effect, texts);
  d.no_effect_from = notes.no_effect_from;
  if (!notes.no_effect_from.empty()) {
    d.no_effect = FillIn(texts.Text(IDS_NO_EFFECT_FROM), notes.no_effect_from);
  }
  return d;
}

std::wstring ScopeText(Scope scope, const Texts& texts) {
  return texts.Text(kScopeIds[static_cast<std::size_t>(scope)]);
}

std::wstring EffectText(Effect effect, const Texts& texts) {
  return TextOrEmpty(kEffectIds[static_cast<std::size_t>(effect)], texts);
}

std::wstring EffectHint(const tweaks::Setting& setting, const Texts& texts) {
  const Effect effect = setting.notes().effect;
  if (effect == Effect::AtOnce || effect == Effect::Unstated) return {};
  return EffectText(effect, texts);
}

std::wstring HintAfterChange(const tweaks::Setting& setting, bool policy_owned,
                             const Texts& texts) {
  if (policy_owned) return texts.Text(IDS_HINT_POLICY_OWNED);
  return EffectHint(setting, texts);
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
  std::wstring facts = description.scope;
  AppendSentence(facts, description.effect, L". ");
  if (!facts.empty()) facts += L'.';
  AppendSentence(facts, description.no_effect, L" ");

  std::wstring out;
  AppendSentence(out, notes.own_tip, line_break);
  AppendSentence(out, description.explanation, line_break);
  AppendSentence(out, facts, line_break);
  AppendSentence(out, RightsNote(notes.rights, texts), line_break);
  if (notes.policy_owned) AppendSentence(out, PolicyNote(texts), line_break);
  return out;
}

std::span<const int> FixedTextIds() noexcept {
  return kFixedIds;
}

}  // namespace mf::explain
