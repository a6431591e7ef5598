#include "tweaks/pages.h"

#include "tweaks/computer_misc.h"
#include "tweaks/computer_settings.h"
#include "tweaks/ie_control_panel.h"

namespace mf::tweaks {

std::vector<std::unique_ptr<Page>> MakePages(PageContext& context) {
  std::vector<std::unique_ptr<Page>> pages;
  pages.push_back(std::make_unique<ComputerSettingsPage>(context));
  pages.push_back(std::make_unique<ComputerMiscPage>(context));
  pages.push_back(std::make_unique<IEControlPanelPage>(context));
  return pages;
}

}  // namespace mf::tweaks
