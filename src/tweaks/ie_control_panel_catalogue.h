// The IE Control Panel page's settings as data: the check boxes, one row each with its
// id, place and value, and the items of the list of tool-bar buttons.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "tweaks/settings_text_ids.h"
#include "tweaks/toggle.h"

namespace mf::tweaks::ie_control_panel {

// The key that holds SpecifyDefaultButtons and one DWORD per tool-bar button, named
// exactly like the button's item in the list (named here by its default value).
inline constexpr registry::ValueLocation kExplorerPolicies =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\";
// The same key as kExplorerPolicies, with the value name appended. The page's loader reads this
// value's text through a probe and changes the box only for exactly "1" or "0". Any other text,
// including none, leaves both the box and the list's enabled state as they were.
inline constexpr registry::ValueLocation kSpecifyDefaultButtons =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\"
    L"SpecifyDefaultButtons";
// Where the browser reads "Disable Save As Web Page Complete".
inline constexpr registry::ValueLocation kSaveCompleteRead =
    L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\Infodelivery\\"
    L"Restrictions\\NoBrowserSaveWebComplete";
// The name of the last row's box. The page finds that box in its ToggleSet by this name, both to
// wrap its click and to bind the loader step that reads it after the plain boxes and before the
// list's marks. The page's compile-time check requires the last row to carry this name at tab 57,
// with the list at tab 58.
inline constexpr std::wstring_view kSpecificButtons = L"chkIESpecificButtons";

// Check boxes of this page: bold, dark grey, in two columns of fixed width.
inline constexpr ControlSpec GreyBox(std::wstring_view name, std::wstring_view caption, int left,
                                     int top, int width, int tab) {
  // Starts from Box's spec for name, caption, place and tab and replaces only the text colour, so
  // every box of this page keeps whatever else Box sets. Being constexpr, it lets kRows be built
  // at compile time.
  ControlSpec spec = Box(name, caption, left, top, width, tab);
  spec.text_rgb = kDarkGrey;
  return spec;
}
// Left column: x 240 and width 4455, so it ends at 4695, short of the right column at 4800. Its 16
// boxes take tabs 34 to 49. Tops step by 360 inside a group and by 480 where a new group starts,
// as from 2160 to 2640 and from 4080 to 4560.
inline constexpr ControlSpec LeftBox(std::wstring_view name, std::wstring_view caption, int top,
                                     int tab) {
  return GreyBox(name, caption, 240, top, 4455, tab);
}
// Right column: x 4800 and width 5055, so it ends at 9855. Its 8 boxes take tabs 50 to 57 with
// tops from 360 to 2880, and the last of them is "Specific Buttons:".
inline constexpr ControlSpec RightBox(std::wstring_view name, std::wstring_view caption, int top,
                                      int tab) {
  return GreyBox(name, caption, 4800, top, 5055, tab);
}

// The one location the compound row lists as written. The tool-bar button values are not part of
// it; the list writes those itself, one item at a time, through WriteButton.
inline constexpr std::array<registry::ValueLocation, 1> kSpecificButtonsWrites{
    kSpecifyDefaultButtons};
// Writes DWORD 1 when checked and 0 when not, and reports the outcome against
// kSpecifyDefaultButtons through ResultOf. The page calls it as the last row's compound from its
// wrapped click handler, which enables or disables the list only when the result is ok. A refused
// write therefore leaves the list as it was while the box returns to its previous state.
HandlerResult WriteSpecifyDefaultButtons(registry::Gateway& gateway, bool checked);
// Hands ReadToggleValue the texts "1" and "0" as the two states of the box.
SettingState ReadSpecifyDefaultButtons(registry::Gateway& gateway);

// A clean Windows sets none of these policies (CleanState).
inline constexpr auto kRows = std::to_array<ToggleRow>({
    DwordDirect(L"iecp.disable-content-tab",
                LeftBox(L"chkIEContentTab", L"Disable Content Tab", 360, 34),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Control Panel\\ContentTab")
        .With({IDS_IECP_DISABLE_CONTENT_TAB, Effect::BrowserRestart, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"iecp.disable-general-tab",
                LeftBox(L"chkIEGeneralTab", L"Disable General Tab", 720, 35),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Control Panel\\GeneralTab")
        .With({IDS_IECP_DISABLE_GENERAL_TAB, Effect::BrowserRestart, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"iecp.disable-security-tab",
                LeftBox(L"chkIESecurityTab", L"Disable Security Tab", 1080, 36),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Control Panel\\SecurityTab")
        .With({IDS_IECP_DISABLE_SECURITY_TAB, Effect::BrowserRestart, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"iecp.disable-programs-tab",
                LeftBox(L"chkIEProgramsTab", L"Disable Programs Tab", 1440, 37),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Control Panel\\ProgramsTab")
        .With({IDS_IECP_DISABLE_PROGRAMS_TAB, Effect::BrowserRestart, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"iecp.disable-connections-tab",
                LeftBox(L"chkIEConnectionsTab", L"Disable Connections Tab", 1800, 38),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Control Panel\\ConnectionsTab")
        .With({IDS_IECP_DISABLE_CONNECTIONS_TAB, Effect::BrowserRestart, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"iecp.disable-advanced-tab",
                LeftBox(L"chkIEAdvancedTab", L"Disable Advanced Tab", 2160, 39),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Control Panel\\AdvancedTab")
        .With({IDS_IECP_DISABLE_ADVANCED_TAB, Effect::BrowserRestart, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"iecp.disable-view-source",
                LeftBox(L"chkIEViewSource", L"No View Source Option", 2640, 40),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoViewSource")
        .With({IDS_IECP_DISABLE_VIEW_SOURCE, Effect::BrowserRestart, kReadersNotKnown})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"iecp.disable-full-screen",
                LeftBox(L"chkIEFullScreenOption", L"Disable Full Screen Option", 3000, 41),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoTheaterMode")
        .With({IDS_IECP_DISABLE_FULL_SCREEN, Effect::BrowserRestart, IgnoredFrom(kWindows11)})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"iecp.disable-save-complete",
                LeftBox(L"chkIEWebPageSaveComplete", L"Disable Save Webpage Complete", 3360, 42),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoBrowserSaveWebComplete")
        .With({IDS_IECP_DISABLE_SAVE_COMPLETE, Effect::BrowserRestart, IgnoredFrom(kWindows11)})
        .CleanState(WindowsDefault::Absent)
        // The browser reads this restriction from the Infodelivery key, not from the key of
        // the other restrictions where the box has always written it.
        .AlsoWriting(kSaveCompleteRead),
    DwordDirect(L"iecp.disable-proxy-settings",
                LeftBox(L"chkIEChangeProxySettings", L"Disable Change Proxy Settings", 3720, 43),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Control Panel\\Proxy")
        .With({IDS_IECP_DISABLE_PROXY_SETTINGS, Effect::BrowserRestart, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(
        L"iecp.disable-connection-wizard",
        LeftBox(L"chkIEInetConnectionWizard", L"Disable Internet Connection Wizard", 4080, 44),
        L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
        L"Control Panel\\Connwiz Admin Lock")
        .With({IDS_IECP_DISABLE_CONNECTION_WIZARD, Effect::BrowserRestart, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"iecp.disable-languages",
                LeftBox(L"chkIEChangingLangs", L"Disable Changing Languages", 4560, 45),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Control Panel\\Languages")
        .With({IDS_IECP_DISABLE_LANGUAGES, Effect::BrowserRestart, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"iecp.disable-temporary-files-settings",
                LeftBox(L"chkIETempInetFileSettings", L"Disable Changing Temp Inet Files Settings",
                        4920, 46),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Control Panel\\Cache")
        .With({IDS_IECP_DISABLE_TEMPORARY_FILES_SETTINGS, Effect::BrowserRestart, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(
        L"iecp.disable-home-page-settings",
        LeftBox(L"chkIEChangeHomePageSettings", L"Disable Changing Home Page Settings", 5280, 47),
        L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
        L"Control Panel\\HomePage")
        .With({IDS_IECP_DISABLE_HOME_PAGE_SETTINGS, Effect::BrowserRestart, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(
        L"iecp.disable-advanced-settings",
        LeftBox(L"chkIEAdvancedPageSettings", L"Disable Changing Advanced Page Settings", 5640, 48),
        L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
        L"Control Panel\\Advanced")
        .With({IDS_IECP_DISABLE_ADVANCED_SETTINGS, Effect::BrowserRestart, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(
        L"iecp.disable-profile-settings",
        LeftBox(L"chkIEChangingProfileSettings", L"Disable Changing Profile Settings", 6000, 49),
        L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
        L"Control Panel\\Profiles")
        .With({IDS_IECP_DISABLE_PROFILE_SETTINGS, Effect::BrowserRestart,
               IgnoredFrom(kInternetExplorer7)})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(
        L"iecp.disable-certificate-settings",
        RightBox(L"chkIECertificateSettings", L"Disable Changing Certificate Settings", 360, 50),
        L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
        L"Control Panel\\Certificates")
        .With({IDS_IECP_DISABLE_CERTIFICATE_SETTINGS, Effect::BrowserRestart, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(
        L"iecp.disable-connection-settings",
        RightBox(L"chkIEChangeConnSettings", L"Disable Changing Connection Settings", 720, 51),
        L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
        L"Control Panel\\Connection Settings")
        .With({IDS_IECP_DISABLE_CONNECTION_SETTINGS, Effect::BrowserRestart, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(
        L"iecp.disable-history-settings",
        RightBox(L"chkIEChangingHistorySettings", L"Disable Changing History Settings", 1080, 52),
        L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
        L"Control Panel\\History")
        .With({IDS_IECP_DISABLE_HISTORY_SETTINGS, Effect::BrowserRestart, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"iecp.disable-security-zone-policies",
                RightBox(L"chkIEChangingPolicies", L"Disable Changing Policies", 1440, 53),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\CurrentVersion\\"
                L"Internet Settings\\Security_options_edit")
        .With({IDS_IECP_DISABLE_SECURITY_ZONE_POLICIES, Effect::BrowserRestart, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"iecp.disable-restricted-sites",
                RightBox(L"chkIEChangingSites", L"Disable Changing Restricted Sites", 1800, 54),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\CurrentVersion\\"
                L"Internet Settings\\Security_zones_map_edit")
        .With({IDS_IECP_DISABLE_RESTRICTED_SITES, Effect::BrowserRestart, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(
        L"iecp.disable-automatic-install",
        RightBox(L"chkIEAutoInstallComponents", L"Disable Automatic Install Components", 2160, 55),
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Internet Explorer\\"
        L"Infodelivery\\Restrictions\\NoJITSetup")
        .With({IDS_IECP_DISABLE_AUTOMATIC_INSTALL, Effect::BrowserRestart,
               IgnoredFrom(kInternetExplorer7)})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"iecp.disable-toolbar-customizing",
                RightBox(L"chkIEToolBarCustomizing", L"Disable Tool Bar Customizing", 2520, 56),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"Explorer\\NoBandCustomize")
        .With({IDS_IECP_DISABLE_TOOLBAR_CUSTOMIZING, Effect::BrowserRestart, kReadersNotKnown})
        .CleanState(WindowsDefault::Absent),
    // Writes SpecifyDefaultButtons; the page wraps it so that the list follows the box.
    Compound(L"iecp.specific-buttons", RightBox(kSpecificButtons, L"Specific Buttons:", 2880, 57),
             WriteSpecifyDefaultButtons, ReadSpecifyDefaultButtons, kSpecificButtonsWrites)
        .With({IDS_IECP_SPECIFIC_BUTTONS, Effect::BrowserRestart, IgnoredFrom(kInternetExplorer7)})
        .CleanState(WindowsDefault::Absent),
});

// A tool-bar button of the list: a DWORD named like the item, 1 when it is shown.
// Every item shares one explanation, with the item's name for its %1. A clean Windows sets
// none of these policies.
inline constexpr SettingNotes kButtonNotes{.explanation_id = IDS_IECP_BUTTON,
                                           .effect = Effect::BrowserRestart,
                                           .readers = IgnoredFrom(kInternetExplorer7),
                                           .windows_default = WindowsDefault::Absent};
// One item of the list of tool-bar buttons. ButtonItems copies only name into the list, in
// kButtons order. An item's place here is therefore its index in the list, which is the index that
// on_item_check receives.
struct ButtonItem {
  // A dotted id in the style of the rows' ids; the list itself never takes it.
  std::wstring_view id;
  // Both the text shown in the list and the value name. ButtonPath appends it unchanged to the key
  // of kExplorerPolicies, so renaming an item moves the setting it reads and writes.
  std::wstring_view name;
  // No entry of kButtons overrides this default, so all 20 items share one explanation, effect and
  // reader note.
  SettingNotes notes = kButtonNotes;
};

// The list's items in display order; the list is not sorted.
inline constexpr auto kButtons = std::to_array<ButtonItem>({
    {L"iecp.button.back", L"Btn_Back"},
    {L"iecp.button.copy", L"Btn_Copy"},
    {L"iecp.button.cut", L"Btn_Cut"},
    {L"iecp.button.discussions", L"Btn_Discussions"},
    {L"iecp.button.edit", L"Btn_Edit"},
    {L"iecp.button.encoding", L"Btn_Encoding"},
    {L"iecp.button.favorites", L"Btn_Favorites"},
    {L"iecp.button.folders", L"Btn_Folders"},
    {L"iecp.button.forward", L"Btn_Forward"},
    {L"iecp.button.fullscreen", L"Btn_Fullscreen"},
    {L"iecp.button.history", L"Btn_History"},
    {L"iecp.button.home", L"Btn_Home"},
    {L"iecp.button.mail-news", L"Btn_MailNews"},
    {L"iecp.button.paste", L"Btn_Paste"},
    {L"iecp.button.print", L"Btn_Print"},
    {L"iecp.button.refresh", L"Btn_Refresh"},
    {L"iecp.button.search", L"Btn_Search"},
    {L"iecp.button.size", L"Btn_Size"},
    {L"iecp.button.stop", L"Btn_Stop"},
    {L"iecp.button.tools", L"Btn_Tools"},
});

// "HKEY_CURRENT_USER\...\Policies\Explorer\Btn_Back" for the item "Btn_Back".
[[nodiscard]] registry::ValuePath ButtonPath(std::wstring_view item);
// Writes DWORD 1 or 0 to ButtonPath(item) and reports the outcome against that path. The list's
// on_item_check calls it on every change of a mark, including changes made while loading. For
// example, if Btn_Back reads "1" while its mark is clear, Set(0, true) runs the handler, which
// writes 1 back to Btn_Back and drops the result. A mark already equal to the value read writes
// nothing.
[[nodiscard]] HandlerResult WriteButton(registry::Gateway& gateway, std::wstring_view item,
                                        bool checked);

// Returned unchanged by IEControlPanelPage::info().
inline constexpr PageInfo kInfo{L"fraIECP", L"IE Control Panel", L"IECP"};

}  // namespace mf::tweaks::ie_control_panel
