#include "tweaks/computer_settings.h"

#include "tweaks/change_set.h"

namespace mf::tweaks {
namespace {

constexpr std::wstring_view kSfcScan =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\SFCScan";
constexpr std::wstring_view kSessionManager =
    L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr std::wstring_view kShutdownPolicy =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\system\\"
    L"shutdownwithoutlogon";
constexpr std::wstring_view kRatingsDefault =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Ratings\\"
    L".Default\\";
constexpr std::wstring_view kRatingsKeyName =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Ratings";

// Checking schedules a disk check at start-up and sets the session manager's value too.
HandlerResult CheckDiskAtBoot(PageContext& context, bool checked) {
  ChangeSet changes(context.gateway);
  changes.WriteDword(kSfcScan, checked ? 1 : 0);
  changes.WriteDword(kSessionManager, checked ? 10 : 0);
  return changes.Finish();
}

// Checking switches the rating policies off; unchecking switches them on and removes the
// supervisor password and the ratings file name.
HandlerResult DisableContentAdvisor(PageContext& context, bool checked) {
  ChangeSet changes(context.gateway);
  const std::int16_t value = checked ? 0 : 1;
  for (std::wstring_view name : {L"Allow_Unknowns", L"Enabled", L"PleaseMom"}) {
    changes.WriteDword(std::wstring(kRatingsDefault) + std::wstring(name), value);
  }
  if (!checked) {
    changes.Delete(registry::kLocalMachineHandle, kRatingsKeyName, L"Key");
    changes.Delete(registry::kLocalMachineHandle, kRatingsKeyName, L"FileName0");
  }
  return changes.Finish();
}

constexpr std::array<ToggleRow, 17> kRows{{
    Compound(Box(L"chkCompChkDskAtBoot", L"Enable CheckDisk at Bootup", 240, 360, 5055, 0),
             CheckDiskAtBoot),
    DwordDirect(Box(L"chkDontDisplayLastUserName", L"Don't Display Last User Name at Start Up", 240,
                    720, 5055, 1),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\"
                L"system\\dontdisplaylastusername"),
    DwordDirect(Box(L"chkLogonOptions", L"Show Logon Options", 240, 1080, 5055, 2),
                L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\"
                L"ShowLogonOptions"),
    DwordDirect(Box(L"chkCompStartUpCancelButton", L"Disable Cancel Button on Logon Screen", 240,
                    1440, 5055, 3),
                L"HKEY_LOCAL_MACHINE\\Network\\Logon\\MustBeValidated"),
    DwordDirect(Box(L"chkShutdownWithoutLogon", L"Enable Shutdown on LogOn Screen", 240, 1800, 4935,
                    4, L"This Is For Everyone On This Machine"),
                kShutdownPolicy),
    DwordInverted(
        Box(L"chkCompCADatStartUp", L"Enable Ctrl+Alt+Del Screen At Start Up", 240, 2160, 5055, 5),
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\"
        L"system\\disablecad"),
    DwordDirect(Box(L"chkCompPWExpiryWarn", L"Enable Password Expiry Warning", 240, 2520, 5055, 6),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\"
                L"passwordexpirywarning"),
    DwordDirect(Box(L"chkCompSD", L"Disable Windows Shutdown", 240, 3120, 4935, 7),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\"
                L"Explorer\\NoClose"),
    DwordDirect(Box(L"chkDisableLogOffButton", L"Disable Windows LogOff", 240, 3480, 4935, 8),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\"
                L"Explorer\\NoLogoff"),
    DwordDirect(Box(L"chkClearVirMemAtSD", L"Clear Virtual Memory At Shutdown", 240, 3840, 4935, 9),
                L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\SessionManager\\"
                L"MemoryManagement\\ClearPageFileAtShutdown"),
    DwordDirect(Box(L"chkNoLMhash", L"Disable Lan Manager Hash", 5280, 360, 4575, 10),
                L"HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Lsa\\NoLMHash"),
    DwordDirect(Box(L"chkCompDisableHotkeys", L"Disable Windows HotKeys", 5280, 720, 4575, 11),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"Explorer\\NoWinKeys"),
    StringNoYes(Box(L"chkDisableNetMessage", L"Disable Net Message", 5280, 1080, 4575, 12),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows\\"
                L"NetMessage"),
    DwordInverted(Box(L"chkCompDisableCDAutorun", L"Disable CD-ROM Autorun", 5280, 1440, 4575, 13),
                  L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Cdrom\\AutoRun"),
    DwordDirect(Box(L"chkCompRunOnceList", L"Disable Run Once List", 5280, 1800, 4575, 14),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\"
                L"Explorer\\DisableLocalMachineRunOnce"),
    Compound(Box(L"chkDisableCA", L"Disable Content Advisor", 5280, 2160, 4575, 15),
             DisableContentAdvisor),
    DwordDirect(Box(L"chkCompAutoRestartShell", L"Auto Restart Explorer.exe", 5280, 2640, 4575, 16),
                L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\"
                L"AutoRestartShell"),
}};

static_assert(UniqueNamesAndTabs(kRows));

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

constexpr PageInfo kInfo{L"fraCompSettings", L"Computer Settings", L"COMPSET"};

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
  probe.Set(gateway().ReadValueText(std::wstring(kRatingsDefault) + L"Enabled"));
  if (probe.text() == L"0") {
    content_advisor.Set(1);
    return;
  }
  probe.Set(gateway().ReadValueText(
      L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Ratings\\Key"));
  content_advisor.Set(probe.text() == L"1" ? 1 : 0);
}

}  // namespace mf::tweaks
