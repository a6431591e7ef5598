// The Computer Miscellaneous page: DHCP on one network adapter, the recycle bin (delete
// at once, maximum size), NetMeeting remote desktop, the Messenger service, Windows
// Installer policies and the Task Scheduler policies.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tweaks/computer_misc_catalogue.h"
#include "tweaks/toggle.h"

namespace mf::tweaks {

class ComputerMiscPage final : public Page {
 public:
  explicit ComputerMiscPage(PageContext& context);

  [[nodiscard]] const PageInfo& info() const override;
  // The number box shows the stored number again; a number the registry did not take, or
  // text that is none, is named on the status line.
  void ShowStored(const TextBox& box) override;

  [[nodiscard]] ToggleSet& boxes() noexcept { return boxes_; }
  [[nodiscard]] TextBox& percent_text() noexcept { return txtRBSpace_; }  // txtRBSpace
  [[nodiscard]] ScrollBar& percent_bar() noexcept { return vscCompRB_; }  // vscCompRB
  [[nodiscard]] TextBox& service_name() noexcept { return txtDHCPsn_; }   // txtDHCPsn, hidden

  // The check boxes; chkMiscDHCP is the Compound row, its path built from the service name.
  [[nodiscard]] static std::span<const ToggleRow> Catalogue();
  // The controls that are not check boxes: number box, scroll bar, hidden service name,
  // labels.
  [[nodiscard]] static std::span<const ControlSpec> OtherControls();

 private:
  // Steps of the loader, which reads the adapter's service name, the recycle bin's size,
  // the DHCP box, then the other boxes in tab order, and creates no keys.
  void LoadPercent();
  void LoadDhcp(TextBox& probe);
  HandlerResult OnDhcpClick();
  HandlerResult OnPercentTextChange();  // txtRBSpace_Change
  HandlerResult OnPercentBarChange();   // vscCompRB_Change

  ToggleSet boxes_;
  TextBox txtDHCPsn_;
  TextBox txtRBSpace_;
  ScrollBar vscCompRB_;
  // The percentage the registry holds as far as this page knows: the last one written
  // successfully or read at load. The bar stands here whenever no change is under way.
  int stored_percent_;
  // The outcome of the last Percent write, so that the bar's handler can hand back the
  // result of the write its text change caused.
  std::optional<HandlerResult> percent_write_;
  // The number box is being given the stored text again: its handler writes nothing.
  bool showing_stored_ = false;
};

}  // namespace mf::tweaks
