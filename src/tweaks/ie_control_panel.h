// The IE Control Panel page: the browser's control-panel tabs and the settings behind
// them, a few browser commands, tool-bar customising, and the list of tool-bar buttons
// the browser shows when "Specific Buttons:" is on.
#pragma once

#include <span>
#include <string_view>

#include "tweaks/ie_control_panel_catalogue.h"
#include "tweaks/toggle.h"

namespace mf::tweaks {

class IEControlPanelPage final : public Page {
 public:
  explicit IEControlPanelPage(PageContext& context);

  [[nodiscard]] const PageInfo& info() const override;
  // The 24 check boxes, in display (and tab) order.
  [[nodiscard]] ToggleSet& boxes() noexcept { return boxes_; }
  // lstIEButtons: one item per tool-bar button, each a DWORD named like the item.
  [[nodiscard]] CheckedList& list() noexcept { return buttons_; }

  [[nodiscard]] static std::span<const ToggleRow> Catalogue();
  [[nodiscard]] static const ControlSpec& ListSpec();

 private:
  // Steps of the loader, which creates the two Infodelivery keys, reads the plain boxes in
  // display order, then "Specific Buttons:" with the list's enabled state, then the list's
  // marks.
  void LoadSpecificButtons(TextBox& probe);
  void LoadList();

  ToggleSet boxes_;
  CheckedList buttons_;
};

}  // namespace mf::tweaks
