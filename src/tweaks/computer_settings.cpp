#include "tweaks/computer_settings.h"

#include "tweaks/change_set.h"
#include "tweaks/computer_settings_catalogue.h"

namespace mf::tweaks {

namespace computer_settings {

// Checking schedules a disk check at start-up and sets the session manager's value too.
HandlerResult CheckDiskAtBoot(PageContext& context, bool checked) {
  ChangeSet changes(context.gateway);
  changes.WriteDword(kSfcScan, checked ? 1 : 0);
  changes.WriteDword(kSessionManager, checked ? 10 : 0);
  return changes.Finish();
}

// The loader reads the disk check's own value.
SettingState ReadCheckDiskAtBoot(registry::Gateway& gateway) {
  return ReadToggleValue(gateway, kSfcScan, L"1", L"0");
}

// Checking switches the rating policies off; unchecking switches them on and removes the
// supervisor password and the ratings file name.
HandlerResult DisableContentAdvisor(PageContext& context, bool checked) {
  ChangeSet changes(context.gateway);
  const std::uint32_t value = checked ? 0 : 1;
  for (std::size_t i = 0; i < kContentAdvisorPolicies; ++i) {
    changes.WriteDword(kContentAdvisorWrites[i], value);
  }
  if (!checked) {
    changes.Delete(registry::kLocalMachineHandle, kRatingsKeyName, L"Key");
    changes.Delete(registry::kLocalMachineHandle, kRatingsKeyName, L"FileName0");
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
using computer_settings::kRatingsEnabled;
using computer_settings::kRatingsSupervisorKey;
using computer_settings::kRows;
using computer_settings::kSfcScan;

constexpr const ToggleRow& Row(std::wstring_view name) {
  for (const auto& row : kRows) {
    if (row.ui.name == name) return row;
  }
  throw "unknown check box";  // fails the constant evaluation
}

// The load order is not the tab order; two steps read paths the boxes do not write.
constexpr std::array<ReadStep, 17> kReadSteps{{
    {L"chkCompChkDskAtBoot", kSfcScan, L"1", L"0"},
    ReadBackOf(Row(L"chkDontDisplayLastUserName")),
    ReadBackOf(Row(L"chkLogonOptions")),
    ReadBackOf(Row(L"chkCompStartUpCancelButton")),
    ReadBackOf(Row(L"chkShutdownWithoutLogon")),
    ReadBackOf(Row(L"chkCompCADatStartUp")),
    ReadBackOf(Row(L"chkCompPWExpiryWarn")),
    ReadBackOf(Row(L"chkCompSD")),
    ReadBackOf(Row(L"chkClearVirMemAtSD")),
    {L"chkNoLMhash", L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Lsa\\nolmhash", L"1",
     L"0"},
    ReadBackOf(Row(L"chkCompDisableHotkeys")),
    ReadBackOf(Row(L"chkDisableNetMessage")),
    ReadBackOf(Row(L"chkDisableLogOffButton")),
    {L"chkShutdownWithoutLogon",
     L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\"
     L"ShutdownWithoutLogon",
     L"1", L"0"},
    ReadBackOf(Row(L"chkCompAutoRestartShell")),
    ReadBackOf(Row(L"chkCompDisableCDAutorun")),
    ReadBackOf(Row(L"chkCompRunOnceList")),
}};

}  // namespace

std::span<const ToggleRow> ComputerSettingsPage::Catalogue() {
  return kRows;
}
std::span<const ReadStep> ComputerSettingsPage::ReadSteps() {
  return kReadSteps;
}

ComputerSettingsPage::ComputerSettingsPage(PageContext& context)
    : Page(context), boxes_(kRows, context) {
  for (std::size_t i = 0; i < kRows.size(); ++i) Bind(kRows[i].ui, &boxes_.box(i));
}

const PageInfo& ComputerSettingsPage::info() const {
  return kInfo;
}

void ComputerSettingsPage::Load() {
  TextBox& probe = context().probes.txtCheck;
  for (const auto& step : kReadSteps) boxes_.Read(step, probe);

  // Content Advisor is always set: checked when its policy is off, or else when a
  // supervisor password is stored; unchecked otherwise.
  CheckBox& content_advisor = boxes_[L"chkDisableCA"];
  probe.Set(gateway().ReadValueText(kRatingsEnabled));
  if (probe.text() == L"0") {
    content_advisor.Set(1);
    return;
  }
  probe.Set(gateway().ReadValueText(kRatingsSupervisorKey));
  content_advisor.Set(probe.text() == L"1" ? 1 : 0);
}

}  // namespace mf::tweaks
