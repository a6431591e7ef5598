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

bool ReloadPage(Page& page, StatusSink* status) noexcept {
  try {
    // A binding's control type names its model's class.
    for (const Binding& binding : page.bindings()) {
      if (binding.model == nullptr) continue;
      if (binding.spec->type == ControlType::CheckBox) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-static-cast-downcast): the type says so
        static_cast<CheckBox*>(binding.model)->Set(0);
      } else if (binding.spec->type == ControlType::CheckedList) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-static-cast-downcast): the type says so
        auto* list = static_cast<CheckedList*>(binding.model);
        for (std::size_t i = 0; i < list->size(); ++i) list->Set(i, false);
      }
    }
  } catch (...) {
    // The loader below says what it can.
  }
  return LoadPage(page, status);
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
