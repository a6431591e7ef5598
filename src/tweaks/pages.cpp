#include "tweaks/pages.h"

#include "tweaks/computer_settings.h"

namespace mf::tweaks {

std::vector<std::unique_ptr<Page>> MakePages(PageContext& context) {
  std::vector<std::unique_ptr<Page>> pages;
  pages.push_back(std::make_unique<ComputerSettingsPage>(context));
  return pages;
}

}  // namespace mf::tweaks
