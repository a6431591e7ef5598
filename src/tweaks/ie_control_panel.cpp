#include "tweaks/ie_control_panel.h"

#include <array>
#include <string>
#include <vector>

namespace mf::tweaks {
namespace {

// The key that holds SpecifyDefaultButtons and one DWORD per tool-bar button, named
// exactly like the button's item in the list.
constexpr std::wstring_view kExplorerPolicies =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\";
constexpr std::wstring_view kSpecifyDefaultButtons =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\"
    L"SpecifyDefaultButtons";
constexpr std::wstring_view kSpecificButtons = L"chkIESpecificButtons";

// Created on every showing so that NoJITSetup has a key to go into.
constexpr std::wstring_view kInfodelivery =
    L"SOFTWARE\\Policies\\Microsoft\\Internet Explorer\\Infodelivery";
constexpr std::wstring_view kInfodeliveryRestrictions =
    L"SOFTWARE\\Policies\\Microsoft\\Internet Explorer\\Infodelivery\\Restrictions";

// Check boxes of this page: bold, dark grey, in two columns of fixed width.
constexpr ControlSpec GreyBox(std::wstring_view name, std::wstring_view caption, int left, int top,
                              int width, int tab) {
  ControlSpec spec = Box(name, caption, left, top, width, tab);
  spec.text_rgb = kDarkGrey;
  return spec;
}
constexpr ControlSpec LeftBox(std::wstring_view name, std::wstring_view caption, int top, int tab) {
  return GreyBox(name, caption, 240, top, 4455, tab);
}
constexpr ControlSpec RightBox(std::wstring_view name, std::wstring_view caption, int top,
                               int tab) {
  return GreyBox(name, caption, 4800, top, 5055, tab);
}

HandlerResult WriteSpecifyDefaultButtons(PageContext& context, bool checked) {
  return ResultOf(context.gateway.WriteDwordValue(kSpecifyDefaultButtons, checked ? 1 : 0),
                  kSpecifyDefaultButtons);
}

constexpr std::array<ToggleRow, 24> kRows{{
    DwordDirect(LeftBox(L"chkIEContentTab", L"Disable Content Tab", 360, 34),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Control Panel\\ContentTab"),
    DwordDirect(LeftBox(L"chkIEGeneralTab", L"Disable General Tab", 720, 35),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Control Panel\\GeneralTab"),
    DwordDirect(LeftBox(L"chkIESecurityTab", L"Disable Security Tab", 1080, 36),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Control Panel\\SecurityTab"),
    DwordDirect(LeftBox(L"chkIEProgramsTab", L"Disable Programs Tab", 1440, 37),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Control Panel\\ProgramsTab"),
    DwordDirect(LeftBox(L"chkIEConnectionsTab", L"Disable Connections Tab", 1800, 38),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Control Panel\\ConnectionsTab"),
    DwordDirect(LeftBox(L"chkIEAdvancedTab", L"Disable Advanced Tab", 2160, 39),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Control Panel\\AdvancedTab"),
    DwordDirect(LeftBox(L"chkIEViewSource", L"No View Source Option", 2640, 40),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoViewSource"),
    DwordDirect(LeftBox(L"chkIEFullScreenOption", L"Disable Full Screen Option", 3000, 41),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoTheaterMode"),
    DwordDirect(LeftBox(L"chkIEWebPageSaveComplete", L"Disable Save Webpage Complete", 3360, 42),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoBrowserSaveWebComplete"),
    DwordDirect(LeftBox(L"chkIEChangeProxySettings", L"Disable Change Proxy Settings", 3720, 43),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Control Panel\\Proxy"),
    DwordDirect(
        LeftBox(L"chkIEInetConnectionWizard", L"Disable Internet Connection Wizard", 4080, 44),
        L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
        L"Control Panel\\Connwiz Admin Lock"),
    DwordDirect(LeftBox(L"chkIEChangingLangs", L"Disable Changing Languages", 4560, 45),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Control Panel\\Languages"),
    DwordDirect(LeftBox(L"chkIETempInetFileSettings", L"Disable Changing Temp Inet Files Settings",
                        4920, 46),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Control Panel\\Cache"),
    DwordDirect(
        LeftBox(L"chkIEChangeHomePageSettings", L"Disable Changing Home Page Settings", 5280, 47),
        L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
        L"Control Panel\\HomePage"),
    DwordDirect(
        LeftBox(L"chkIEAdvancedPageSettings", L"Disable Changing Advanced Page Settings", 5640, 48),
        L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
        L"Control Panel\\Advanced"),
    DwordDirect(
        LeftBox(L"chkIEChangingProfileSettings", L"Disable Changing Profile Settings", 6000, 49),
        L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
        L"Control Panel\\Profiles"),
    DwordDirect(
        RightBox(L"chkIECertificateSettings", L"Disable Changing Certificate Settings", 360, 50),
        L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
        L"Control Panel\\Certificates"),
    DwordDirect(
        RightBox(L"chkIEChangeConnSettings", L"Disable Changing Connection Settings", 720, 51),
        L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
        L"Control Panel\\Connection Settings"),
    DwordDirect(
        RightBox(L"chkIEChangingHistorySettings", L"Disable Changing History Settings", 1080, 52),
        L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
        L"Control Panel\\History"),
    DwordDirect(RightBox(L"chkIEChangingPolicies", L"Disable Changing Policies", 1440, 53),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\CurrentVersion\\"
                L"Internet Settings\\Security_options_edit"),
    DwordDirect(RightBox(L"chkIEChangingSites", L"Disable Changing Restricted Sites", 1800, 54),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\CurrentVersion\\"
                L"Internet Settings\\Security_zones_map_edit"),
    DwordDirect(
        RightBox(L"chkIEAutoInstallComponents", L"Disable Automatic Install Components", 2160, 55),
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Internet Explorer\\"
        L"Infodelivery\\Restrictions\\NoJITSetup"),
    DwordDirect(RightBox(L"chkIEToolBarCustomizing", L"Disable Tool Bar Customizing", 2520, 56),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"Explorer\\NoBandCustomize"),
    // Writes SpecifyDefaultButtons; the page wraps it so that the list follows the box.
    Compound(RightBox(kSpecificButtons, L"Specific Buttons:", 2880, 57),
             WriteSpecifyDefaultButtons),
}};

constexpr ControlSpec kListSpec{
    L"lstIEButtons", ControlType::CheckedList, L"", {4920, 3240, 3495, 2085}, 58, {},
    Weight::Regular};

// The list's items in display order; the list is not sorted.
constexpr std::array<std::wstring_view, 20> kButtons{
    L"Btn_Back",     L"Btn_Copy",      L"Btn_Cut",      L"Btn_Discussions", L"Btn_Edit",
    L"Btn_Encoding", L"Btn_Favorites", L"Btn_Folders",  L"Btn_Forward",     L"Btn_Fullscreen",
    L"Btn_History",  L"Btn_Home",      L"Btn_MailNews", L"Btn_Paste",       L"Btn_Print",
    L"Btn_Refresh",  L"Btn_Search",    L"Btn_Size",     L"Btn_Stop",        L"Btn_Tools",
};

// The boxes come in tab order 34 to 57, the list takes 58; all but the last box are
// plain DWORD toggles, and the last is the one that drives the list.
constexpr bool WellFormed() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (kRows[i].ui.tab != 34 + static_cast<int>(i)) return false;
    const bool last = i + 1 == kRows.size();
    if (kRows[i].kind != (last ? Kind::Compound : Kind::DwordDirect)) return false;
  }
  return kRows.back().ui.name == kSpecificButtons && kListSpec.tab == kRows.back().ui.tab + 1;
}
static_assert(UniqueNamesAndTabs(kRows));
static_assert(WellFormed());

std::wstring ButtonPath(std::wstring_view item) {
  return std::wstring(kExplorerPolicies) + std::wstring(item);
}

std::vector<std::wstring> ButtonItems() {
  return {kButtons.begin(), kButtons.end()};
}

constexpr PageInfo kInfo{L"fraIECP", L"IE Control Panel", L"IECP"};

}  // namespace

std::span<const ToggleRow> IEControlPanelPage::Catalogue() {
  return kRows;
}
const ControlSpec& IEControlPanelPage::ListSpec() {
  return kListSpec;
}

IEControlPanelPage::IEControlPanelPage(PageContext& context)
    : Page(context), boxes_(kRows, context), buttons_(L"Specific Buttons", ButtonItems()) {
  for (std::size_t i = 0; i < kRows.size(); ++i) Bind(kRows[i].ui, &boxes_.box(i));
  Bind(kListSpec, &buttons_);

  // The list follows the box only once the box's value is saved: a refused click puts
  // the box back, and the list must keep the state that matches it. During a load the
  // loader sets the list's state itself after the box.
  CheckBox& specific = boxes_[kSpecificButtons];
  specific.on_click = [this, &specific] {
    const HandlerResult r = kRows.back().compound(this->context(), specific.checked());
    if (r.ok()) buttons_.SetEnabled(specific.checked());
    return r;
  };

  // lstIEButtons_ItemCheck: the item whose mark changed writes its own value, whoever
  // changed it.
  buttons_.on_item_check = [this](std::size_t item) {
    const std::wstring path = ButtonPath(buttons_.item(item));
    return ResultOf(gateway().WriteDwordValue(path, buttons_.checked(item) ? 1 : 0), path);
  };
}

const PageInfo& IEControlPanelPage::info() const {
  return kInfo;
}

void IEControlPanelPage::Load() {
  // Without administrator rights these are refused; that is no reason to stop loading.
  (void)gateway().CreateRegistryKey(registry::kLocalMachineHandle, kInfodelivery);
  (void)gateway().CreateRegistryKey(registry::kLocalMachineHandle, kInfodeliveryRestrictions);

  TextBox& probe = context().probes.txtCheck;
  for (const auto& row : kRows) {
    if (row.kind == Kind::DwordDirect) boxes_.Read(ReadBackOf(row), probe);
  }

  CheckBox& specific = boxes_[kSpecificButtons];
  probe.Set(gateway().ReadValueText(kSpecifyDefaultButtons));
  if (probe.text() == L"1") {
    specific.Set(1);
    buttons_.SetEnabled(true);
  } else if (probe.text() == L"0") {
    specific.Set(0);
    buttons_.SetEnabled(false);
  }

  TextBox& item_probe = context().probes.txtIEButtons;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    item_probe.Set(gateway().ReadValueText(ButtonPath(buttons_.item(i))));
    if (item_probe.text() == L"1") {
      buttons_.Set(i, true);
    } else if (item_probe.text() == L"0") {
      buttons_.Set(i, false);
    }
  }
}

}  // namespace mf::tweaks
