/*
 * Maps the name of a control or a list item back to its setting by scanning every setting in
 * order. The first match is returned, and null is returned when nothing matches.
 */
#include "explain/control_settings.h"

#include <array>

#include "tweaks/ie_control_panel_catalogue.h"
#include "tweaks/ie_settings_catalogue.h"

namespace mf::explain {
namespace {

// The Computer Miscellaneous page's controls around the percentage.
constexpr std::array<std::wstring_view, 4> kPercentControls{
    L"txtRBSpace", L"vscCompRB", L"lblCompRBSpace", L"lblMiscRBSpacePerc"};

}  // namespace

const tweaks::Setting* SettingOfControl(std::wstring_view control) noexcept {
  // An empty name is null at once, so an unnamed control never matches a setting whose control
  // name is empty.
  if (control.empty()) return nullptr;
  for (const tweaks::Setting& s : tweaks::AllSettings()) {
    if (s.toggle != nullptr && s.toggle->ui.name == control) return &s;
    if (s.text != nullptr && (s.text->label.name == control || s.text->box.name == control ||
                              s.text->button.name == control)) {
      return &s;
    }
    // The four percentage names are fixed, not taken from the row. Any setting with a percent part
    // matches them, so the first such setting in AllSettings wins all four.
    if (s.percent != nullptr) {
      for (const std::wstring_view name : kPercentControls) {
        if (name == control) return &s;
      }
    }
  }
  return nullptr;
}

const tweaks::Setting* SettingOfListItem(std::wstring_view item) noexcept {
  for (const tweaks::Setting& s : tweaks::AllSettings()) {
    if (s.button != nullptr && s.button->name == item) return &s;
  }
  return nullptr;
}

}  // namespace mf::explain
