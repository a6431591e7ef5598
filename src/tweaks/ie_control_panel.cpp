#include "tweaks/ie_control_panel.h"

#include <array>
#include <string>
#include <vector>

#include "tweaks/ie_control_panel_catalogue.h"

namespace mf::tweaks {

namespace ie_control_panel {

HandlerResult WriteSpecifyDefaultButtons(registry::Gateway& gateway, bool checked) {
  return ResultOf(gateway.WriteDwordValue(kSpecifyDefaultButtons, checked ? 1 : 0),
                  kSpecifyDefaultButtons);
}

SettingState ReadSpecifyDefaultButtons(registry::Gateway& gateway) {
  return ReadToggleValue(gateway, kSpecifyDefaultButtons, L"1", L"0");
}

registry::ValuePath ButtonPath(std::wstring_view item) {
  return {kExplorerPolicies.hive, std::wstring(kExplorerPolicies.key), std::wstring(item)};
}

HandlerResult WriteButton(registry::Gateway& gateway, std::wstring_view item, bool checked) {
  const registry::ValuePath path = ButtonPath(item);
  return ResultOf(gateway.WriteDwordValue(path, checked ? 1 : 0), path);
}

}  // namespace ie_control_panel

namespace {

// Created on every showing so that NoJITSetup has a key to go into.
constexpr std::array<std::wstring_view, 2> kKeysCreated{
    L"SOFTWARE\\Policies\\Microsoft\\Internet Explorer\\Infodelivery",
    L"SOFTWARE\\Policies\\Microsoft\\Internet Explorer\\Infodelivery\\Restrictions",
};
// The list's marks are read after every box.
constexpr int kLoadList = 1;

using ie_control_panel::ButtonPath;
using ie_control_panel::kButtons;
using ie_control_panel::kInfo;
using ie_control_panel::kRows;
using ie_control_panel::kSpecificButtons;
using ie_control_panel::kSpecifyDefaultButtons;

constexpr ControlSpec kListSpec{
    L"lstIEButtons", ControlType::CheckedList, L"", {4920, 3240, 3495, 2085}, 58, {},
    Weight::Regular};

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
static_assert(WellFormed() && UniqueControls(kRows, std::array{kListSpec}));

std::vector<std::wstring> ButtonItems() {
  std::vector<std::wstring> items;
  items.reserve(kButtons.size());
  for (const auto& button : kButtons) items.emplace_back(button.name);
  return items;
}

}  // namespace

std::span<const ToggleRow> IEControlPanelPage::Catalogue() {
  return kRows;
}
const ControlSpec& IEControlPanelPage::ListSpec() {
  return kListSpec;
}

IEControlPanelPage::IEControlPanelPage(PageContext& context)
    : Page(context), boxes_(kRows, context), buttons_(L"Specific Buttons", ButtonItems()) {
  // Without administrator rights the keys are refused; that is no reason to stop loading.
  CreateKeysFirst(registry::Hive::LocalMachine, kKeysCreated);
  TextBox& probe = context.probes.txtCheck;
  BindToggles(boxes_, probe, nullptr,
              {{kSpecificButtons, [this, &probe] { LoadSpecificButtons(probe); }}});
  Bind(kListSpec, &buttons_);
  AddLoadStep(kLoadList, [this] { LoadList(); });

  // The list follows the box only once the box's value is saved: a refused click puts
  // the box back, and the list must keep the state that matches it. During a load the
  // loader sets the list's state itself after the box.
  CheckBox& specific = boxes_[kSpecificButtons];
  specific.on_click = [this, &specific] {
    const HandlerResult r = kRows.back().compound(gateway(), specific.checked());
    if (r.ok()) buttons_.SetEnabled(specific.checked());
    return r;
  };

  // lstIEButtons_ItemCheck: the item whose mark changed writes its own value, whoever
  // changed it.
  buttons_.on_item_check = [this](std::size_t item) {
    return ie_control_panel::WriteButton(gateway(), buttons_.item(item), buttons_.checked(item));
  };
}

const PageInfo& IEControlPanelPage::info() const {
  return kInfo;
}

void IEControlPanelPage::LoadSpecificButtons(TextBox& probe) {
  // The list is enabled with the box.
  CheckBox& specific = boxes_[kSpecificButtons];
  probe.Set(gateway().ReadValueText(kSpecifyDefaultButtons));
  if (probe.text() == L"1") {
    specific.Set(1);
    buttons_.SetEnabled(true);
  } else if (probe.text() == L"0") {
    specific.Set(0);
    buttons_.SetEnabled(false);
  }
}

void IEControlPanelPage::LoadList() {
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
