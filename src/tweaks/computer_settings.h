// The Computer Settings page: log-on screen, shutdown, Ctrl+Alt+Del, password expiry,
// page file, LAN Manager hash, hot keys, net messages, CD autorun, the run-once list,
// Content Advisor and the shell's automatic restart.
#pragma once

#include <array>
#include <span>

#include "tweaks/computer_settings_catalogue.h"
#include "tweaks/toggle.h"

namespace mf::tweaks {

class ComputerSettingsPage final : public Page {
 public:
  explicit ComputerSettingsPage(PageContext& context);

  [[nodiscard]] const PageInfo& info() const override;
  [[nodiscard]] ToggleSet& boxes() noexcept { return boxes_; }

  [[nodiscard]] static std::span<const ToggleRow> Catalogue();
  // The loader's reads by texts, in its order; Content Advisor's own reads come last.
  [[nodiscard]] static std::span<const ReadStep> ReadSteps();

 private:
  void LoadContentAdvisor(TextBox& probe);

  ToggleSet boxes_;
};

}  // namespace mf::tweaks
