#include "tweaks/user_access.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace mf::tweaks {
namespace {

constexpr std::wstring_view kSystemPolicies =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\";
constexpr std::wstring_view kExplorerPolicies =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\";

// Paths are spelled out in full so that each row reads as the value it writes.
constexpr std::array<ToggleRow, 17> kRows{{
    DwordDirect(Box(L"chkBack", L"Disable Backround Tab", 240, 360, 3975, 59),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"System\\NoDispBackGroundPage"),
    DwordDirect(Box(L"chkSS", L"Disable Screen Saver Tab", 240, 720, 3975, 60),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"System\\NoDispScrSavPage"),
    DwordDirect(Box(L"chkApperance", L"Disable Appearence Tab", 240, 1080, 3975, 61),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"System\\NoDispAppearancePage"),
    DwordDirect(Box(L"chkSettings", L"Disable Settings Tab", 240, 1440, 3975, 62),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"System\\NoDispSettingsPage"),
    DwordDirect(Box(L"chkFullAccess", L"Disable Full Access To Display Properties", 240, 1800, 3975,
                    63, {}, 375),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"System\\NoDispCPL"),
    DwordDirect(Box(L"chkDisableActiveDesktop", L"Disable Active Desktop", 240, 2280, 3975, 64),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"Explorer\\NoActiveDesktop"),
    DwordDirect(Box(L"chkReg", L"Disable Registry Editing Tools", 240, 2880, 3975, 65),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"System\\DisableRegistryTools"),
    DwordDirect(Box(L"chkTaskmgr", L"Disable Task Manager", 240, 3240, 3975, 66),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"System\\DisableTaskmgr"),
    // The command prompt's policy lives under Software\Policies, not under the
    // CurrentVersion policies the loader creates.
    DwordDirect(Box(L"chkDisableCmdPrompt", L"Disable Command Prompt", 240, 3600, 3975, 67),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Windows\\System\\DisableCMD"),
    DwordDirect(Box(L"chkNoFolderOptions", L"Disable Folder Options", 240, 3960, 3975, 68),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"Explorer\\NoFolderOptions"),
    DwordDirect(Box(L"chkLogOff", L"Disable Log Off Option", 240, 4440, 3975, 69),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"Explorer\\NoLogOff"),
    DwordDirect(Box(L"chkDontDisplayMyCompProps", L"Don't Display My Computer's Properties", 4200,
                    360, 5655, 70),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"Explorer\\NoPropertiesMyComputer"),
    DwordDirect(Box(L"chkDontDisplayDocProps", L"Don't Display My Document's Properties", 4200, 720,
                    5655, 71),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"Explorer\\NoPropertiesMyDocuments"),
    DwordDirect(Box(L"chkDontSaveSettingsOnExit", L"Don't Save Settings On Exit", 4200, 1080, 5655,
                    131, {}, 375),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"Explorer\\NoSaveSettings"),
    DwordDirect(
        Box(L"chkDisableChangePassButton", L"Disable Change Password Button On CTRL+ALT+DEL Screen",
            4200, 1440, 5655, 132, {}, 495),
        L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
        L"System\\DisableChangePassword"),
    DwordDirect(
        Box(L"chkDisableLockCompButton", L"Disable Lock Computer Button On CTRL+ALT+DEL Screen",
            4200, 1920, 5655, 133, {}, 495),
        L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
        L"System\\DisableLockWorkstation"),
    // The value "Keyboard" of the key "ControlPanel\Microsoft\Input Devices" (no blank in
    // "ControlPanel"). It is written on click and never read back.
    DwordDirect(Box(L"chkStartUpNumLockOn", L"Enable NumLock On At Start Up", 4200, 2520, 5655, 72),
                L"HKEY_CURRENT_USER\\ControlPanel\\Microsoft\\Input Devices\\Keyboard"),
}};

static_assert(UniqueNamesAndTabs(kRows));

constexpr ControlSpec kProbe{L"txtCheck", ControlType::TextBox, L"",  {3120, 0, 735, 285}, 110,
                             {},          Weight::Regular,      false};

static_assert([] {
  for (const auto& row : kRows) {
    if (row.ui.tab == kProbe.tab || row.ui.name == kProbe.name) return false;
  }
  return true;
}());

// Every path of the page sits under one of these two keys but the command prompt's and the
// keyboard's.
static_assert([] {
  int under_policies = 0;
  for (const auto& row : kRows) {
    if (row.path.starts_with(kSystemPolicies) || row.path.starts_with(kExplorerPolicies)) {
      ++under_policies;
    }
  }
  return under_policies == 15;
}());

constexpr const ToggleRow& Row(std::wstring_view name) {
  for (const auto& row : kRows) {
    if (row.ui.name == name) return row;
  }
  throw "unknown check box";  // fails the constant evaluation
}

// The registry editor's box comes first; the rest follow in display order. The NumLock
// box has no step.
constexpr std::array<ReadStep, 16> kReadSteps{{
    ReadBackOf(Row(L"chkReg")),
    ReadBackOf(Row(L"chkBack")),
    ReadBackOf(Row(L"chkSS")),
    ReadBackOf(Row(L"chkApperance")),
    ReadBackOf(Row(L"chkSettings")),
    ReadBackOf(Row(L"chkFullAccess")),
    ReadBackOf(Row(L"chkDisableActiveDesktop")),
    ReadBackOf(Row(L"chkTaskmgr")),
    ReadBackOf(Row(L"chkDisableCmdPrompt")),
    ReadBackOf(Row(L"chkNoFolderOptions")),
    ReadBackOf(Row(L"chkLogOff")),
    ReadBackOf(Row(L"chkDontDisplayMyCompProps")),
    ReadBackOf(Row(L"chkDontDisplayDocProps")),
    ReadBackOf(Row(L"chkDontSaveSettingsOnExit")),
    ReadBackOf(Row(L"chkDisableChangePassButton")),
    ReadBackOf(Row(L"chkDisableLockCompButton")),
}};

// Created on every showing, in this order; the third holds nothing of this page.
constexpr std::array<std::wstring_view, 3> kKeysCreated{
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer",
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Network",
};

constexpr PageInfo kInfo{L"FraUserAccessSetup", L"User Access", L"FraUserAccessSetup"};

}  // namespace

std::span<const ToggleRow> UserAccessPage::Catalogue() {
  return kRows;
}
std::span<const ReadStep> UserAccessPage::ReadSteps() {
  return kReadSteps;
}
const ControlSpec& UserAccessPage::ProbeSpec() {
  return kProbe;
}

UserAccessPage::UserAccessPage(PageContext& context) : Page(context), boxes_(kRows, context) {
  // The view creates windows in binding order, which is the tab order: the hidden probe
  // sits between the NumLock box and the three boxes added last.
  std::vector<std::pair<const ControlSpec*, Control*>> controls;
  controls.reserve(kRows.size() + 1);
  for (std::size_t i = 0; i < kRows.size(); ++i)
    controls.emplace_back(&kRows[i].ui, &boxes_.box(i));
  controls.emplace_back(&kProbe, &context.probes.txtCheck);
  std::stable_sort(controls.begin(), controls.end(),
                   [](const auto& a, const auto& b) { return a.first->tab < b.first->tab; });
  for (const auto& [spec, model] : controls) Bind(*spec, model);
}

const PageInfo& UserAccessPage::info() const {
  return kInfo;
}

void UserAccessPage::Load() {
  // A key that cannot be created is skipped; the reads and write-backs still run.
  for (std::wstring_view key : kKeysCreated) {
    (void)gateway().CreateRegistryKey(registry::kCurrentUserHandle, key);
  }
  TextBox& probe = context().probes.txtCheck;
  for (const auto& step : kReadSteps) boxes_.Read(step, probe);
}

}  // namespace mf::tweaks
