#include "tweaks/computer_settings.h"

#include "tweaks/change_set.h"
#include "tweaks/computer_settings_catalogue.h"

namespace mf::tweaks {

namespace computer_settings {

// Checking schedules a disk check at start-up and sets the session manager's value too.
HandlerResult CheckDiskAtBoot(registry::Gateway& gateway, bool checked) {
  ChangeSet changes(gateway);
  changes.WriteDword(kSfcScan, checked ? 1 : 0);
  changes.WriteDword(kSessionManager, checked ? 10 : 0);
  return changes.Finish();
}

// Checking switches the rating policies off; unchecking switches them on and removes the
// supervisor password and the ratings file name.
HandlerResult DisableContentAdvisor(registry::Gateway& gateway, bool checked) {
  ChangeSet changes(gateway);
  const std::uint32_t value = checked ? 0 : 1;
  for (std::size_t i = 0; i < kContentAdvisorPolicies; ++i) {
    changes.WriteDword(kContentAdvisorWrites[i], value);
  }
  if (!checked) {
    changes.Delete(kRatingsSupervisorKey);
    changes.Delete(kRatingsFileName);
  }
  return changes.Finish();
}

// As the loader decides: checked when the rating policy is off, or else when a supervisor
// password is stored; unchecked otherwise. Absent when neither value is there.
SettingState ReadContentAdvisor(registry::Gateway& gateway) {
  SettingState enabled = ReadToggleValue(gateway, kRatingsEnabled, L"0", L"");
  if (enabled.kind == StateKind::On || enabled.kind == StateKind::Unreadable) return enabled;
  SettingState key = ReadToggleValue(gateway, kRatingsSupervisorKey, L"1", L"");
  if (key.kind == StateKind::On || key.kind == StateKind::Unreadable) return key;
  if (enabled.kind == StateKind::Absent && key.kind == StateKind::Absent) return key;
  return SettingState::Off();
}

}  // namespace computer_settings

namespace {

using computer_settings::kInfo;
using computer_settings::kRows;

static_assert(UniqueControls(kRows));

constexpr auto kReadSteps = ReadStepsOf<CountReadSteps(kRows)>(kRows);

}  // namespace

std::span<const ToggleRow> ComputerSettingsPage::Catalogue() {
  return kRows;
}
std::span<const ReadStep> ComputerSettingsPage::ReadSteps() {
  return kReadSteps;
}

ComputerSettingsPage::ComputerSettingsPage(PageContext& context)
    : Page(context), boxes_(kRows, context) {
  TextBox& probe = context.probes.txtCheck;
  BindToggles(boxes_, probe, nullptr,
              {{L"chkDisableCA", [this, &probe] { LoadContentAdvisor(probe); }}});
}

const PageInfo& ComputerSettingsPage::info() const {
  return kInfo;
}

void ComputerSettingsPage::LoadContentAdvisor(TextBox& probe) {
  // Always set: checked when its policy is off, or else when a supervisor password is
  // stored; unchecked otherwise.
  CheckBox& content_advisor = boxes_[L"chkDisableCA"];
  probe.Set(gateway().ReadValueText(computer_settings::kRatingsEnabled));
  if (probe.text() == L"0") {
    content_advisor.Set(1);
    return;
  }
  probe.Set(gateway().ReadValueText(computer_settings::kRatingsSupervisorKey));
  content_advisor.Set(probe.text() == L"1" ? 1 : 0);
}

}  // namespace mf::tweaks
