#include "tweaks/pages.h"

#include <string>

#include "tweaks/computer_misc.h"
#include "tweaks/computer_settings.h"
#include "tweaks/ie_control_panel.h"
#include "tweaks/ie_settings.h"
#include "tweaks/user_access.h"

namespace mf::tweaks {

bool LoadPage(Page& page, StatusSink* status) noexcept {
  try {
    page.Load();
    return true;
  } catch (...) {
    try {
      if (status != nullptr) {
        status->Report(L"Could not read the page " + std::wstring(page.info().caption) +
                       L" from the registry.");
      }
    } catch (...) {
      // Nothing more can be said without memory.
    }
    return false;
  }
}

std::vector<std::unique_ptr<Page>> MakePages(PageContext& context) {
  std::vector<std::unique_ptr<Page>> pages;
  pages.push_back(std::make_unique<ComputerSettingsPage>(context));
  pages.push_back(std::make_unique<ComputerMiscPage>(context));
  pages.push_back(std::make_unique<UserAccessPage>(context));
  pages.push_back(std::make_unique<IESettingsPage>(context));
  pages.push_back(std::make_unique<IEControlPanelPage>(context));
  return pages;
}

}  // namespace mf::tweaks
