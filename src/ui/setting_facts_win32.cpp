/*
 * Fills in SettingFacts. Gather probes the rights and the running Windows with no policy owned,
 * and ReadPolicy later replaces that ownership with what the local policy files set. FullTextOf
 * and HintAfterChange combine a setting with those facts into its tool-tip text and the status
 * line's hint.
 */
#include "ui/setting_facts_win32.h"

#include "explain/control_settings.h"
#include "explain/local_policy.h"
#include "explain/rights_probe.h"
#include "explain/running_windows.h"

namespace mf::ui {

std::unique_ptr<SettingFacts> SettingFacts::Gather() {
  return std::make_unique<SettingFacts>(explain::ProbeRights(), explain::PolicyOwnership{},
                                        explain::RunningWindows());
}

void SettingFacts::ReadPolicy() {
  // A policy file that cannot be read owns nothing: the controls then carry no policy note.
  policy_ = explain::ReadLocalPolicy().owned;
}

std::wstring SettingFacts::FullTextOf(const tweaks::Setting& setting, std::wstring_view own_tip,
                                      registry::Gateway& gateway) const {
  explain::ControlNotes notes;
  notes.own_tip = own_tip;
  notes.rights = rights_.MarkOf(&setting);
  notes.policy_owned = policy_.Owns(setting, gateway);
  notes.read_here = ReadHere(setting);
  return explain::FullText(explain::Describe(setting, texts_), notes, texts_);
}

std::wstring SettingFacts::HintAfterChange(std::wstring_view control,
                                           registry::Gateway& gateway) const {
  const tweaks::Setting* setting = SettingOfName(control);
  // A name that stands for no setting gives an empty hint.
  if (setting == nullptr) return {};
  return explain::HintAfterChange(*setting, policy_.Owns(*setting, gateway), texts_, running_);
}

const tweaks::Setting* SettingOfName(std::wstring_view name) noexcept {
  // A page control's name is tried first, then an item of the checked list.
  if (const tweaks::Setting* setting = explain::SettingOfControl(name)) return setting;
  return explain::SettingOfListItem(name);
}

}  // namespace mf::ui
