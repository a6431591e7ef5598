/*
 * Builds the IE Settings page from its catalogue and reads and writes the browser texts. SaveText
 * and ReadText each work on one TextSetting through the registry gateway. The constructor binds
 * the check boxes, each text's label, box, button and holder, and the hidden probes, then queues
 * one Fill step per text at that text's load order. Fill and ShowStored both get their value from
 * Stored, and the Set button's handler is the only path that writes a text.
 */
#include "tweaks/ie_settings.h"

#include <stdexcept>
#include <utility>

#include "registry/read_back.h"
#include "registry/value_text.h"

namespace mf::tweaks {

HandlerResult SaveText(registry::Gateway& gateway, const TextSetting& setting,
                       std::wstring_view text) {
  // The length check comes before any write, so a text that is too long leaves every value
  // untouched instead of leaving some of them written.
  if (!registry::TextReadsBack(text)) {
    return {{registry::error::kInvalidParameter}, false, registry::kTextTooLong};
  }
  // Empty write_paths slots are skipped. For example, the tool-bar picture writes IE5, then IE6,
  // then IE7: if IE6 and IE7 both refuse, IE7 is still attempted but IE6's refusal is the one
  // returned.
  HandlerResult first{};
  for (const registry::ValueLocation& at : setting.write_paths) {
    if (at.empty()) continue;
    const HandlerResult r = ResultOf(gateway.WriteStringValue(at, text), at);
    if (first.ok() && !r.ok()) first = r;
  }
  return first;
}

SettingState ReadText(registry::Gateway& gateway, const TextSetting& setting) {
  // A value of type String, ExpandString or Dword that came back as Other becomes Text, using its
  // text form. Every other state passes through unchanged.
  const auto as_text = [&gateway](const registry::ValueLocation& at) {
    SettingState state = ReadStoredValue(gateway, at);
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
  // The fallback replaces the primary only if it gives non-empty text. Otherwise the primary's
  // Absent or empty Text state is returned, for example when IE6's and IE5's bitmaps are both
  // empty.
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

// The frame's controls other than the boxes: each text's label, box, button and holder,
// and the hidden probes.
constexpr std::size_t kOtherCount = [] {
  // Counts three controls per text plus its holder when it has one, plus the probes. Three texts
  // have holders: 3×4 + 2×3 + 2 = 20.
  std::size_t n = kProbes.size();
  for (const auto& t : kTexts) n += t.holder.name.empty() ? 3 : 4;
  return n;
}();
// Unnamed holders are skipped in the same way the count skips them, so exactly kOtherCount slots
// are filled.
constexpr std::array<ControlSpec, kOtherCount> kOthers = [] {
  std::array<ControlSpec, kOtherCount> all{};
  std::size_t n = 0;
  for (const auto& t : kTexts) {
    for (const ControlSpec& spec : {t.label, t.box, t.button, t.holder}) {
      if (!spec.name.empty()) all[n++] = spec;
    }
  }
  for (const auto& spec : kProbes) all[n++] = spec;
  return all;
}();
static_assert(UniqueControls(kRows, kOthers));

// Created on every showing, in this order; only the first holds values of this page.
constexpr std::array<std::wstring_view, 3> kKeysCreated{
    L"Software\\Policies\\Microsoft\\Internet Explorer\\Restrictions",
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer",
    L"Software\\Policies\\Microsoft\\Internet Explorer\\Control Panel",
};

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
  // The three vectors are index-parallel to kTexts. Their addresses are taken only in the second
  // loop, after all three are full, so the pointers given to Bind stay valid as long as nothing
  // more is added.
  texts_.reserve(kTexts.size());
  holders_.reserve(kTexts.size());
  buttons_.reserve(kTexts.size());
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    // The text boxes have no handler: filling them writes nothing, and only "Set" saves.
    texts_.emplace_back(SettingName(kTexts[i]));
    holders_.emplace_back(SettingName(kTexts[i]));
    buttons_.emplace_back(SettingName(kTexts[i]));
    // The handler captures the index, so texts_[i] is read when the button is pressed.
    buttons_.back().on_press = [this, i] { return Save(i); };
  }

  // The string boxes are read through txtStringCheck, the others through txtCheck; texts
  // and boxes interleave in the load order.
  CreateKeysFirst(registry::Hive::CurrentUser, kKeysCreated);
  // Load steps interleave by order: start page 1, local page 2, status bar 3, tool-bar lock 4,
  // editor 5, title 6, picture 7, and the remaining rows at 8.
  BindToggles(boxes_, context.probes.txtCheck, &context.probes.txtStringCheck);
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    const TextSetting& t = kTexts[i];
    Bind(t.label);
    Bind(t.box, &texts_[i]);
    Bind(t.button, &buttons_[i]);
    if (!t.holder.name.empty()) Bind(t.holder, &holders_[i]);
    AddLoadStep(t.load, [this, i] { Fill(i); });
  }
  Bind(kProbes[0], &context.probes.txtStringCheck);
  Bind(kProbes[1], &context.probes.txtIEButtons);
}

const PageInfo& IESettingsPage::info() const {
  return kInfo;
}

TextBox& IESettingsPage::text(std::wstring_view name) {
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    if (kTexts[i].box.name == name) return texts_[i];
    // The emptiness guard stops an empty name from matching the unused holder of a text that has
    // none.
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
  // Only kMoreData aborts. Any other outcome returns whatever text the read carried, and unlike
  // ReadText, an empty fallback still replaces the primary.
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
  // With a holder, the value goes into the holder first, and the box copies whatever text the
  // holder's Set left.
  if (kTexts[i].holder.name.empty()) {
    texts_[i].Set(*value);
  } else {
    holders_[i].Set(*value);
    texts_[i].Set(holders_[i].text());
  }
}

void IESettingsPage::ShowStored(const TextBox& box) {
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    // The box is matched by address, so a box that does not belong to this page is ignored. A box
    // already showing the stored text is left alone and nothing is reported.
    if (&texts_[i] != &box) continue;
    const std::optional<std::wstring> value = Stored(i);
    if (!value || *value == box.text()) return;
    texts_[i].Set(*value);
    TellNotStored(box, kNotStored);
    return;
  }
}

}  // namespace mf::tweaks
