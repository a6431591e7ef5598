#include "tweaks/user_access.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "tweaks/user_access_catalogue.h"

namespace mf::tweaks {
namespace {

constexpr std::wstring_view kSystemPolicies =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\";
constexpr std::wstring_view kExplorerPolicies =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\";

using user_access::kInfo;
using user_access::kRows;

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
