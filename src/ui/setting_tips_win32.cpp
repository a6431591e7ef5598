// The settings' explanations as tool tips of their controls.
#include <string>

#include "ui/setting_facts_win32.h"

namespace mf::ui {

// Gives each page control that names a setting its full explanation as tool tip, and gives the
// frame an item_tip that looks up a checked-list item's setting by its text.
void ExplainControls(FrameView& frame, const SettingFacts& facts, registry::Gateway& gateway) {
  frame.ForEachPageControl([&](HWND control, const tweaks::ControlSpec& spec) {
    if (const tweaks::Setting* setting = SettingOfName(spec.name)) {
      frame.SetToolTip(control, facts.FullTextOf(*setting, spec.tooltip, gateway));
    }
  });
  // The lambda holds references, so facts and gateway must outlive the frame's use of item_tip.
  frame.item_tip = [&facts, &gateway](std::wstring_view item) {
    const tweaks::Setting* setting = SettingOfName(item);
    return setting != nullptr ? facts.FullTextOf(*setting, {}, gateway) : std::wstring();
  };
}

}  // namespace mf::ui
