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
  // LoadComputerSettingsPage: nineteen reads in a fixed order, no keys created.
  void Load() override;

  [[nodiscard]] ToggleSet& boxes() noexcept { return boxes_; }

  [[nodiscard]] static std::span<const ToggleRow> Catalogue();
  [[nodiscard]] static std::span<const ReadStep> ReadSteps();  // steps 1 to 17

 private:
  ToggleSet boxes_;
};

}  // namespace mf::tweaks
