#include "tweaks/ie_settings.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "registry/read_back.h"
#include "registry/value_text.h"

namespace mf::tweaks {

HandlerResult SaveText(registry::Gateway& gateway, const TextSetting& setting,
                       std::wstring_view text) {
  if (!registry::TextReadsBack(text)) {
    return {{registry::error::kInvalidParameter}, false, registry::kTextTooLong};
  }
  HandlerResult first{};
  for (std::wstring_view path : setting.write_paths) {
    if (path.empty()) continue;
    const HandlerResult r = ResultOf(gateway.WriteStringValue(path, text), path);
    if (first.ok() && !r.ok()) first = r;
  }
  return first;
}

SettingState ReadText(registry::Gateway& gateway, const TextSetting& setting) {
  const auto as_text = [&gateway](std::wstring_view path) {
    SettingState state = ReadStoredValue(gateway, path);
    const auto type = static_cast<registry::ValueType>(state.raw.type);
    const bool has_text = type == registry::ValueType::String ||
                          type == registry::ValueType::ExpandString ||
                          type == registry::ValueType::Dword;
    if (state.kind == StateKind::Other && has_text) {
      state.kind = StateKind::Text;
      state.text = registry::ValueText(state.raw);
    }
    return state;
  };
  SettingState state = as_text(setting.read_path);
  const bool shows_nothing =
      state.kind == StateKind::Absent || (state.kind == StateKind::Text && state.text.empty());
  if (shows_nothing && !setting.fallback_path.empty()) {
    SettingState fallback = as_text(setting.fallback_path);
    if (fallback.kind == StateKind::Text && !fallback.text.empty()) return fallback;
  }
  return state;
}

namespace {

using ie_settings::Hidden;
using ie_settings::kInfo;
using ie_settings::kRows;
using ie_settings::kTexts;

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
  return SaveText(gateway(), kTexts[i], texts_[i].text());
}

std::optional<std::wstring> IESettingsPage::Stored(std::size_t i) {
  const TextSetting& t = kTexts[i];
  auto read = gateway().ReadText(t.read_path);
  if (read.outcome.error == registry::error::kMoreData) return std::nullopt;
  if (read.text.empty() && !t.fallback_path.empty()) {
    read = gateway().ReadText(t.fallback_path);
    if (read.outcome.error == registry::error::kMoreData) return std::nullopt;
  }
  return std::move(read.text);
}

void IESettingsPage::Fill(std::size_t i) {
  std::optional<std::wstring> value = Stored(i);
  if (!value) return;
  if (kTexts[i].holder.name.empty()) {
    texts_[i].Set(*value);
  } else {
    holders_[i].Set(*value);
    texts_[i].Set(holders_[i].text());
  }
}

void IESettingsPage::ShowStored(const TextBox& box) {
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    if (&texts_[i] != &box) continue;
    const std::optional<std::wstring> value = Stored(i);
    if (!value || *value == box.text()) return;
    texts_[i].Set(*value);
    TellNotStored(box, kNotStored);
    return;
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
