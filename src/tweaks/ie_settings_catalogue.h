// The IE Settings page's settings as data: the five texts of the browser, each with its
// label, box, "Set" button and values, and the check boxes, one row each with its id,
// place and value.
#pragma once

#include <array>
#include <string_view>

#include "tweaks/settings_text_ids.h"
#include "tweaks/toggle.h"

namespace mf::tweaks {

// A text of the browser: its label, its box and "Set" button, and where it is kept.
struct TextSetting {
  std::wstring_view id;  // the setting's stable id, "ie.slug"
  ControlSpec label;     // "Start Page:"; refusals name it without the colon
  ControlSpec box;       // the visible text box
  ControlSpec button;    // its "Set" button
  ControlSpec holder;    // a hidden box the loader reads into first; no name when there is none
  registry::ValueLocation read_path;
  registry::ValueLocation fallback_path;  // read instead when read_path gives the empty text
  std::array<registry::ValueLocation, 3> write_paths;  // written in order; unused ones empty
  SettingNotes notes = {};
  int load = 0;  // its step in the page's load order (see ToggleRow::load)
};

// "Start Page:" names the setting "Start Page".
constexpr std::wstring_view SettingName(const TextSetting& t) {
  std::wstring_view caption = t.label.caption;
  if (caption.ends_with(L':')) caption.remove_suffix(1);
  return caption;
}

// Writes `text` to each of the setting's values; one refusal does not stop the others,
// and the first refusal is the result. The text goes out as it stands: no trimming, and an
// empty text is stored as an empty string, never as a deletion. A text longer than can be
// read back (registry::TextReadsBack) is refused with registry::kTextTooLong, nothing written.
[[nodiscard]] HandlerResult SaveText(registry::Gateway& gateway, const TextSetting& setting,
                                     std::wstring_view text);
// The text the page shows: the read value's, or the fallback's when that gives the empty
// text. A value of a type without a text form is Other.
[[nodiscard]] SettingState ReadText(registry::Gateway& gateway, const TextSetting& setting);

namespace ie_settings {

inline constexpr ControlSpec Label(std::wstring_view name, std::wstring_view caption, Rect rect,
                                   int tab) {
  return {name, ControlType::Label, caption, rect, tab, {}, Weight::Regular};
}
inline constexpr ControlSpec Text(std::wstring_view name, Rect rect, int tab,
                                  std::wstring_view tooltip = {}) {
  return {name, ControlType::TextBox, L"", rect, tab, tooltip, Weight::Regular};
}
inline constexpr ControlSpec SetButton(std::wstring_view name, Rect rect, int tab,
                                       std::wstring_view tooltip = {}) {
  return {name, ControlType::Button, L"Set", rect, tab, tooltip, Weight::Regular};
}
inline constexpr ControlSpec Hidden(std::wstring_view name, Rect rect, int tab) {
  return {name, ControlType::TextBox, L"", rect, tab, {}, Weight::Regular, false};
}

inline constexpr registry::ValueLocation kBackBitmapIE5 =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Toolbar\\BackBitmapIE5";
inline constexpr registry::ValueLocation kBackBitmapIE6 =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Toolbar\\BackBitmapIE6";
inline constexpr registry::ValueLocation kBackBitmapIE7 =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Toolbar\\BackBitmapIE7";

// In display order: the upper part's rows, left to right.
inline constexpr auto kTexts = std::to_array<TextSetting>({
    {L"ie.start-page",
     Label(L"Label1", L"Start Page:", {120, 240, 1095, 255}, 108),
     Text(L"txtStartPage", {120, 480, 3975, 285}, 73),
     SetButton(L"cmdSet", {4200, 480, 615, 255}, 75),
     Hidden(L"txtGetStartPage", {2880, -120, 855, 285}, 105),
     L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Start Page",
     {},
     {L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Start Page"},
     {IDS_IE_START_PAGE, Effect::BrowserRestart, IgnoredFrom(kWindows11)},
     1},
    // The trailing backslash addresses the key's default value.
    {L"ie.html-editor",
     Label(L"Label2", L"Default HTML Editor:", {4920, 240, 1935, 255}, 107),
     Text(L"txtDefaultHTMLEditor", {4920, 480, 4215, 285}, 76),
     SetButton(L"cmdSetHTMLEditor", {9240, 480, 615, 255}, 77),
     Hidden(L"txtGetDefaultHTMLEditor", {3840, -120, 855, 285}, 104),
     L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Default HTML Editor\\shell\\"
     L"edit\\command\\",
     {},
     {L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Default HTML Editor\\shell\\"
      L"edit\\command\\"},
     {IDS_IE_HTML_EDITOR, Effect::BrowserRestart, IgnoredFrom(kWindows11)},
     5},
    {L"ie.local-page",
     Label(L"Label3", L"Local Page:", {120, 960, 1215, 255}, 106),
     Text(L"txtLocalPage", {120, 1200, 3975, 285}, 78, L"URL Or Path Goes here..."),
     SetButton(L"cmdSetLocalPage", {4200, 1200, 615, 255}, 79, L"This Will Set The Local Page"),
     Hidden(L"txtGetLocalPage", {1680, -120, 615, 285}, 102),
     L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Local Page",
     {},
     {L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Local Page"},
     {IDS_IE_LOCAL_PAGE, Effect::BrowserRestart, IgnoredFrom(kWindows11)},
     2},
    {L"ie.window-title",
     Label(L"lblIETitle", L"IE Title:", {4920, 960, 1215, 255}, 125),
     Text(L"txtIETitle", {4920, 1200, 4215, 285}, 80),
     SetButton(L"cmdSetIETitle", {9240, 1200, 615, 255}, 81),
     {},
     L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Window Title",
     {},
     {L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Window Title"},
     {IDS_IE_WINDOW_TITLE, Effect::BrowserRestart, IgnoredFrom(kWindows11)},
     6},
    // Read from IE6's value, or IE5's when that is empty; written to all three versions.
    {L"ie.toolbar-picture",
     Label(L"Label4", L"Tool Bar Picture:", {120, 1680, 1455, 255}, 126),
     Text(L"txtIEToolBarPic", {1560, 1680, 7575, 285}, 82),
     SetButton(L"cmdSetIEToolbarPic", {9240, 1680, 615, 255}, 83),
     {},
     kBackBitmapIE6,
     kBackBitmapIE5,
     {kBackBitmapIE5, kBackBitmapIE6, kBackBitmapIE7},
     {IDS_IE_TOOLBAR_PICTURE, Effect::BrowserRestart, IgnoredFrom(kWindows11)},
     7},
});

// What a clean Windows holds (CleanState): none of the browser's restriction policies, no
// window title and no tool-bar picture (both only ever set by branding). Not known: the start,
// local and editor pages and the preferences under Main and Toolbar, which the browser writes
// itself on its first start.
// Left column of twelve, then right column of three, each from the top. The four
// "Disable ..." string boxes name their feature positively in the registry: checking one
// stores "no".
inline constexpr auto kRows = std::to_array<ToggleRow>({
    StringYesNo(L"ie.show-status-bar",
                Box(L"chkShowStatusBar", L"Show Status Bar", 120, 2040, 4695, 84),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Show_StatusBar")
        .LoadAt(3)
        .With({IDS_IE_SHOW_STATUS_BAR, Effect::BrowserRestart, IgnoredFrom(kWindows11)})
        .CleanState(WindowsDefault::NotKnown),
    DwordDirect(L"ie.lock-toolbar", Box(L"chkLockToolBar", L"Lock Tool Bar", 120, 2400, 4695, 85),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Toolbar\\Locked")
        .LoadAt(4)
        .With({IDS_IE_LOCK_TOOLBAR, Effect::BrowserRestart, IgnoredFrom(kWindows11)})
        .CleanState(WindowsDefault::NotKnown),
    StringYesNo(L"ie.full-screen", Box(L"chkFullScreen", L"Full Screen", 120, 2760, 4695, 86),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\FullScreen")
        .LoadAt(8)
        .With({IDS_IE_FULL_SCREEN, Effect::BrowserRestart, IgnoredFrom(kWindows11)})
        .CleanState(WindowsDefault::NotKnown),
    StringNoYes(L"ie.disable-go-button",
                Box(L"chkDisplayGo", L"Disable Go Button", 120, 3240, 4695, 87),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\ShowGoButton")
        .LoadAt(8)
        .With({IDS_IE_DISABLE_GO_BUTTON, Effect::BrowserRestart, IgnoredFrom(kWindows11)})
        .CleanState(WindowsDefault::NotKnown),
    StringNoYes(L"ie.disable-background-sounds",
                Box(L"chkDisableBS", L"Disable Background Sounds", 120, 3600, 4695, 88),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\"
                L"Play_Background_Sounds")
        .LoadAt(8)
        .With({IDS_IE_DISABLE_BACKGROUND_SOUNDS, Effect::BrowserRestart, kReadersNotKnown})
        .CleanState(WindowsDefault::NotKnown),
    StringNoYes(L"ie.disable-animations",
                Box(L"chkDisableAnimations", L"Disable Animations", 120, 3960, 4695, 89),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Play_Animations")
        .LoadAt(8)
        .With({IDS_IE_DISABLE_ANIMATIONS, Effect::BrowserRestart, kReadersNotKnown})
        .CleanState(WindowsDefault::NotKnown),
    StringNoYes(L"ie.disable-browser-extensions",
                Box(L"chkDisableBrowserExt", L"Disable Browser Extensions", 120, 4320, 4695, 90),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\"
                L"Enable Browser Extensions")
        .LoadAt(8)
        .With({IDS_IE_DISABLE_BROWSER_EXTENSIONS, Effect::BrowserRestart, kReadersNotKnown})
        .CleanState(WindowsDefault::NotKnown),
    DwordDirect(L"ie.disable-file-new",
                Box(L"chkDisableIEFileNew", L"Disable File New", 120, 4680, 4695, 91),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoFileNew")
        .LoadAt(8)
        .With({IDS_IE_DISABLE_FILE_NEW, Effect::BrowserRestart, IgnoredFrom(kWindows11)})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"ie.disable-file-open",
                Box(L"chkDisableIEFileOpen", L"Disable File Open", 120, 5040, 4695, 92),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoFileOpen")
        .LoadAt(8)
        .With({IDS_IE_DISABLE_FILE_OPEN, Effect::BrowserRestart, IgnoredFrom(kWindows11)})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"ie.disable-save-as",
                Box(L"chkDisableIESaveAs", L"Disable File Save As", 120, 5400, 4695, 93),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoBrowserSaveAs")
        .LoadAt(8)
        .With({IDS_IE_DISABLE_SAVE_AS, Effect::BrowserRestart, IgnoredFrom(kWindows11)})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"ie.disable-favorites",
                Box(L"chkDisableIEFavorites", L"Disable Favorites", 120, 5760, 4695, 94),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoFavorites")
        .LoadAt(8)
        .With({IDS_IE_DISABLE_FAVORITES, Effect::BrowserRestart, IgnoredFrom(kWindows11)})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"ie.disable-internet-options",
                Box(L"chkDisableIEInetProps", L"Disable Internet Properties", 120, 6120, 4695, 95),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoBrowserOptions")
        .LoadAt(8)
        .With({IDS_IE_DISABLE_INTERNET_OPTIONS, Effect::BrowserRestart, IgnoredFrom(kWindows11)})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"ie.disable-close-button",
                Box(L"chkDisableIECloseButton", L"Disable Close Button", 4920, 2040, 4935, 96),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoBrowserClose")
        .LoadAt(8)
        .With({IDS_IE_DISABLE_CLOSE_BUTTON, Effect::BrowserRestart, IgnoredFrom(kWindows11)})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"ie.disable-context-menu",
                Box(L"chkDisableIERightClick", L"Disable Right Click", 4920, 2400, 4935, 97),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoBrowserContextMenu")
        .LoadAt(8)
        .With({IDS_IE_DISABLE_CONTEXT_MENU, Effect::BrowserRestart, kReadersNotKnown})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"ie.disable-downloads",
                Box(L"chkDisableIEDownloads", L"Disable Downloads", 4920, 2760, 4935, 98),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoSelectDownloadDir")
        .LoadAt(8)
        .With({IDS_IE_DISABLE_DOWNLOADS, Effect::BrowserRestart, kReadersNotKnown})
        .CleanState(WindowsDefault::Absent),
});

inline constexpr PageInfo kInfo{L"fraIE", L"IE Settings", L"IE"};

}  // namespace ie_settings
}  // namespace mf::tweaks
