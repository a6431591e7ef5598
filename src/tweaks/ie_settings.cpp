#include "tweaks/ie_settings.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace mf::tweaks {
namespace {

constexpr ControlSpec Label(std::wstring_view name, std::wstring_view caption, Rect rect, int tab) {
  return {name, ControlType::Label, caption, rect, tab, {}, Weight::Regular};
}
constexpr ControlSpec Text(std::wstring_view name, Rect rect, int tab,
                           std::wstring_view tooltip = {}) {
  return {name, ControlType::TextBox, L"", rect, tab, tooltip, Weight::Regular};
}
constexpr ControlSpec SetButton(std::wstring_view name, Rect rect, int tab,
                                std::wstring_view tooltip = {}) {
  return {name, ControlType::Button, L"Set", rect, tab, tooltip, Weight::Regular};
}
constexpr ControlSpec Hidden(std::wstring_view name, Rect rect, int tab) {
  return {name, ControlType::TextBox, L"", rect, tab, {}, Weight::Regular, false};
}

constexpr std::wstring_view kBackBitmapIE5 =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Toolbar\\BackBitmapIE5";
constexpr std::wstring_view kBackBitmapIE6 =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Toolbar\\BackBitmapIE6";
constexpr std::wstring_view kBackBitmapIE7 =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Toolbar\\BackBitmapIE7";

// In display order: the upper part's rows, left to right.
constexpr std::array<TextSetting, 5> kTexts{{
    {Label(L"Label1", L"Start Page:", {120, 240, 1095, 255}, 108),
     Text(L"txtStartPage", {120, 480, 3975, 285}, 73),
     SetButton(L"cmdSet", {4200, 480, 615, 255}, 75),
     Hidden(L"txtGetStartPage", {2880, -120, 855, 285}, 105),
     L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Start Page",
     {},
     {L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Start Page"}},
    // The trailing backslash addresses the key's default value.
    {Label(L"Label2", L"Default HTML Editor:", {4920, 240, 1935, 255}, 107),
     Text(L"txtDefaultHTMLEditor", {4920, 480, 4215, 285}, 76),
     SetButton(L"cmdSetHTMLEditor", {9240, 480, 615, 255}, 77),
     Hidden(L"txtGetDefaultHTMLEditor", {3840, -120, 855, 285}, 104),
     L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Default HTML Editor\\shell\\"
     L"edit\\command\\",
     {},
     {L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Default HTML Editor\\shell\\"
      L"edit\\command\\"}},
    {Label(L"Label3", L"Local Page:", {120, 960, 1215, 255}, 106),
     Text(L"txtLocalPage", {120, 1200, 3975, 285}, 78, L"URL Or Path Goes here..."),
     SetButton(L"cmdSetLocalPage", {4200, 1200, 615, 255}, 79, L"This Will Set The Local Page"),
     Hidden(L"txtGetLocalPage", {1680, -120, 615, 285}, 102),
     L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Local Page",
     {},
     {L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Local Page"}},
    {Label(L"lblIETitle", L"IE Title:", {4920, 960, 1215, 255}, 125),
     Text(L"txtIETitle", {4920, 1200, 4215, 285}, 80),
     SetButton(L"cmdSetIETitle", {9240, 1200, 615, 255}, 81),
     {},
     L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Window Title",
     {},
     {L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Window Title"}},
    // Read from IE6's value, or IE5's when that is empty; written to all three versions.
    {Label(L"Label4", L"Tool Bar Picture:", {120, 1680, 1455, 255}, 126),
     Text(L"txtIEToolBarPic", {1560, 1680, 7575, 285}, 82),
     SetButton(L"cmdSetIEToolbarPic", {9240, 1680, 615, 255}, 83),
     {},
     kBackBitmapIE6,
     kBackBitmapIE5,
     {kBackBitmapIE5, kBackBitmapIE6, kBackBitmapIE7}},
}};

// Left column of twelve, then right column of three, each from the top. The four
// "Disable ..." string boxes name their feature positively in the registry: checking one
// stores "no".
constexpr std::array<ToggleRow, 15> kRows{{
    StringYesNo(Box(L"chkShowStatusBar", L"Show Status Bar", 120, 2040, 4695, 84),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Show_StatusBar"),
    DwordDirect(Box(L"chkLockToolBar", L"Lock Tool Bar", 120, 2400, 4695, 85),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Toolbar\\Locked"),
    StringYesNo(Box(L"chkFullScreen", L"Full Screen", 120, 2760, 4695, 86),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\FullScreen"),
    StringNoYes(Box(L"chkDisplayGo", L"Disable Go Button", 120, 3240, 4695, 87),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\ShowGoButton"),
    StringNoYes(Box(L"chkDisableBS", L"Disable Background Sounds", 120, 3600, 4695, 88),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\"
                L"Play_Background_Sounds"),
    StringNoYes(
        Box(L"chkDisableAnimations", L"Disable Animations", 120, 3960, 4695, 89),
        L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Play_Animations"),
    StringNoYes(Box(L"chkDisableBrowserExt", L"Disable Browser Extensions", 120, 4320, 4695, 90),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\"
                L"Enable Browser Extensions"),
    DwordDirect(Box(L"chkDisableIEFileNew", L"Disable File New", 120, 4680, 4695, 91),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoFileNew"),
    DwordDirect(Box(L"chkDisableIEFileOpen", L"Disable File Open", 120, 5040, 4695, 92),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoFileOpen"),
    DwordDirect(Box(L"chkDisableIESaveAs", L"Disable File Save As", 120, 5400, 4695, 93),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoBrowserSaveAs"),
    DwordDirect(Box(L"chkDisableIEFavorites", L"Disable Favorites", 120, 5760, 4695, 94),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoFavorites"),
    DwordDirect(Box(L"chkDisableIEInetProps", L"Disable Internet Properties", 120, 6120, 4695, 95),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoBrowserOptions"),
    DwordDirect(Box(L"chkDisableIECloseButton", L"Disable Close Button", 4920, 2040, 4935, 96),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoBrowserClose"),
    DwordDirect(Box(L"chkDisableIERightClick", L"Disable Right Click", 4920, 2400, 4935, 97),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoBrowserContextMenu"),
    DwordDirect(Box(L"chkDisableIEDownloads", L"Disable Downloads", 4920, 2760, 4935, 98),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions\\NoSelectDownloadDir"),
}};

static_assert(UniqueNamesAndTabs(kRows));

// The string boxes read through txtStringCheck, the others through txtCheck.
constexpr std::array<ControlSpec, 2> kProbes{{
    Hidden(L"txtStringCheck", {2400, -120, 375, 285}, 103),
    Hidden(L"txtIEButtons", {7200, 6120, 735, 285}, 114),  // the IE Control Panel's list probe
}};

// Every control of the frame, boxes, texts, labels, buttons and hidden boxes alike, has a
// name and tab index of its own.
static_assert([] {
  std::array<ControlSpec, kRows.size() + 4 * kTexts.size() + kProbes.size()> all{};
  std::size_t n = 0;
  for (const auto& row : kRows) all[n++] = row.ui;
  for (const auto& t : kTexts) {
    for (const ControlSpec& spec : {t.label, t.box, t.button, t.holder}) {
      if (!spec.name.empty()) all[n++] = spec;
    }
  }
  for (const auto& spec : kProbes) all[n++] = spec;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (all[i].name == all[j].name || all[i].tab == all[j].tab) return false;
    }
  }
  return true;
}());

// One step of the loader: a text (by its box) or a check box, never both.
struct LoadStep {
  std::wstring_view text;
  std::wstring_view box;
};
constexpr LoadStep FillText(std::wstring_view name) {
  return {name, {}};
}
constexpr LoadStep ReadBox(std::wstring_view name) {
  return {{}, name};
}

// Texts and boxes interleave.
constexpr std::array<LoadStep, 20> kLoadSteps{{
    FillText(L"txtStartPage"),          FillText(L"txtLocalPage"),
    ReadBox(L"chkShowStatusBar"),       ReadBox(L"chkLockToolBar"),
    FillText(L"txtDefaultHTMLEditor"),  FillText(L"txtIETitle"),
    FillText(L"txtIEToolBarPic"),       ReadBox(L"chkFullScreen"),
    ReadBox(L"chkDisplayGo"),           ReadBox(L"chkDisableBS"),
    ReadBox(L"chkDisableAnimations"),   ReadBox(L"chkDisableBrowserExt"),
    ReadBox(L"chkDisableIEFileNew"),    ReadBox(L"chkDisableIEFileOpen"),
    ReadBox(L"chkDisableIESaveAs"),     ReadBox(L"chkDisableIEFavorites"),
    ReadBox(L"chkDisableIEInetProps"),  ReadBox(L"chkDisableIECloseButton"),
    ReadBox(L"chkDisableIERightClick"), ReadBox(L"chkDisableIEDownloads"),
}};

// Each text and each box is loaded exactly once.
static_assert([] {
  for (const auto& t : kTexts) {
    int seen = 0;
    for (const auto& step : kLoadSteps) seen += step.text == t.box.name ? 1 : 0;
    if (seen != 1) return false;
  }
  for (const auto& row : kRows) {
    int seen = 0;
    for (const auto& step : kLoadSteps) seen += step.box == row.ui.name ? 1 : 0;
    if (seen != 1) return false;
  }
  return kLoadSteps.size() == kTexts.size() + kRows.size();
}());

// Created on every showing, in this order; only the first holds values of this page.
constexpr std::array<std::wstring_view, 3> kKeysCreated{
    L"Software\\Policies\\Microsoft\\Internet Explorer\\Restrictions",
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer",
    L"Software\\Policies\\Microsoft\\Internet Explorer\\Control Panel",
};

constexpr PageInfo kInfo{L"fraIE", L"IE Settings", L"IE"};

// "Start Page:" names the setting "Start Page".
constexpr std::wstring_view SettingName(const TextSetting& t) {
  std::wstring_view caption = t.label.caption;
  if (caption.ends_with(L':')) caption.remove_suffix(1);
  return caption;
}

bool IsString(Kind kind) {
  return kind == Kind::StringYesNo || kind == Kind::StringNoYes;
}

}  // namespace

std::span<const ToggleRow> IESettingsPage::Catalogue() {
  return kRows;
}
std::span<const TextSetting> IESettingsPage::Texts() {
  return kTexts;
}
std::span<const ControlSpec> IESettingsPage::ProbeSpecs() {
  return kProbes;
}

IESettingsPage::IESettingsPage(PageContext& context) : Page(context), boxes_(kRows, context) {
  texts_.reserve(kTexts.size());
  holders_.reserve(kTexts.size());
  buttons_.reserve(kTexts.size());
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    // The text boxes have no handler: filling them writes nothing, and only "Set" saves.
    texts_.emplace_back(SettingName(kTexts[i]));
    holders_.emplace_back(SettingName(kTexts[i]));
    buttons_.emplace_back(SettingName(kTexts[i]));
    buttons_.back().on_press = [this, i] { return Save(i); };
  }

  // The view creates windows in binding order, which is the tab order; labels and hidden
  // boxes take their places in it too.
  std::vector<std::pair<const ControlSpec*, Control*>> controls;
  for (std::size_t i = 0; i < kRows.size(); ++i)
    controls.emplace_back(&kRows[i].ui, &boxes_.box(i));
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    const TextSetting& t = kTexts[i];
    controls.emplace_back(&t.label, nullptr);
    controls.emplace_back(&t.box, &texts_[i]);
    controls.emplace_back(&t.button, &buttons_[i]);
    if (!t.holder.name.empty()) controls.emplace_back(&t.holder, &holders_[i]);
  }
  controls.emplace_back(&kProbes[0], &context.probes.txtStringCheck);
  controls.emplace_back(&kProbes[1], &context.probes.txtIEButtons);
  std::stable_sort(controls.begin(), controls.end(),
                   [](const auto& a, const auto& b) { return a.first->tab < b.first->tab; });
  for (const auto& [spec, model] : controls) Bind(*spec, model);
}

const PageInfo& IESettingsPage::info() const {
  return kInfo;
}

TextBox& IESettingsPage::text(std::wstring_view name) {
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    if (kTexts[i].box.name == name) return texts_[i];
    if (!kTexts[i].holder.name.empty() && kTexts[i].holder.name == name) return holders_[i];
  }
  throw std::out_of_range("no such text box");
}

Button& IESettingsPage::button(std::wstring_view name) {
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    if (kTexts[i].button.name == name) return buttons_[i];
  }
  throw std::out_of_range("no such button");
}

HandlerResult IESettingsPage::Save(std::size_t i) {
  // The text goes out as it stands: no trimming, no check, and an empty text is stored
  // as an empty string, never as a deletion.
  const std::wstring& value = texts_[i].text();
  HandlerResult first{};
  for (std::wstring_view path : kTexts[i].write_paths) {
    if (path.empty()) continue;
    const HandlerResult r = ResultOf(gateway().WriteStringValue(path, value), path);
    if (first.ok() && !r.ok()) first = r;
  }
  return first;
}

void IESettingsPage::Fill(std::size_t i) {
  const TextSetting& t = kTexts[i];
  std::wstring value = gateway().ReadValueText(t.read_path);
  if (value.empty() && !t.fallback_path.empty()) value = gateway().ReadValueText(t.fallback_path);
  if (t.holder.name.empty()) {
    texts_[i].Set(value);
  } else {
    holders_[i].Set(value);
    texts_[i].Set(holders_[i].text());
  }
}

TextBox& IESettingsPage::ProbeFor(const ToggleRow& row) {
  return IsString(row.kind) ? context().probes.txtStringCheck : context().probes.txtCheck;
}

void IESettingsPage::Load() {
  // A key that cannot be created is skipped; the rest of the page still loads.
  for (std::wstring_view key : kKeysCreated) {
    (void)gateway().CreateRegistryKey(registry::kCurrentUserHandle, key);
  }
  for (const auto& step : kLoadSteps) {
    if (!step.text.empty()) {
      for (std::size_t i = 0; i < kTexts.size(); ++i) {
        if (kTexts[i].box.name == step.text) Fill(i);
      }
      continue;
    }
    for (std::size_t i = 0; i < kRows.size(); ++i) {
      // A stored text matches at most one of a box's two words, so the order in which
      // they are compared does not change the outcome.
      if (kRows[i].ui.name == step.box) boxes_.Read(ReadBackOf(kRows[i]), ProbeFor(kRows[i]));
    }
  }
}

}  // namespace mf::tweaks
