// One list of every setting of the five pages: each check box, each browser text, the
// recycle bin's percentage and each item of the list of tool-bar buttons, under a stable
// id ("computer.disable-shutdown", "ie.start-page", "iecp.button.back"). The list is
// built from the pages' own rows, so a setting is declared once, in its row.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "registry/gateway.h"
#include "registry/registry_path.h"
#include "tweaks/toggle.h"

namespace mf::tweaks {

// The rows a setting may be, each declared with its page's catalogue. Declared only here, so
// that the many files that use the index do not read every catalogue (and its text ids)
// with it: a file that reads a row's fields includes the row's catalogue.
struct TextSetting;
namespace ie_control_panel {
struct ButtonItem;
}
namespace computer_misc {
struct PercentSetting;
}

enum class PageId { ComputerSettings, ComputerMisc, UserAccess, IESettings, IEControlPanel };

enum class SettingKind {
  Toggle,   // on or off: a check box or an item of the list
  Text,     // a text of the browser
  Percent,  // a whole number from 0 to 100
};

// Whom a change affects, from the hive it writes.
enum class Scope {
  CurrentUser,  // HKEY_CURRENT_USER: the user running the program
  Machine,      // HKEY_LOCAL_MACHINE: every user of the machine
};

struct Setting {
  std::wstring_view id;
  PageId page{};
  std::wstring_view caption;
  SettingKind kind{};
  // Exactly one of these is the setting's row.
  const ToggleRow* toggle = nullptr;
  const TextSetting* text = nullptr;
  const ie_control_panel::ButtonItem* button = nullptr;
  const computer_misc::PercentSetting* percent = nullptr;

  [[nodiscard]] const SettingNotes& notes() const noexcept;
};

// Every setting, page by page in the pages' order, each page's in its display order.
[[nodiscard]] std::span<const Setting> AllSettings() noexcept;
// The setting with this id, or null.
[[nodiscard]] const Setting* FindSetting(std::wstring_view id) noexcept;
// The caption of a page: "Computer Settings".
[[nodiscard]] std::wstring_view PageCaption(PageId page) noexcept;

// Every value the setting may write. The DHCP box's key holds the
// placeholder `<ServiceName>` (see computer_misc::kDhcpPathTemplate).
[[nodiscard]] std::vector<registry::ValuePath> DeclaredValues(const Setting& setting);
[[nodiscard]] Scope ScopeOf(const Setting& setting) noexcept;
// The values the setting writes on this machine now: the DHCP box's through the network
// adapter the registry names (none without one).
[[nodiscard]] std::vector<registry::ValuePath> WrittenValues(const Setting& setting,
                                                             registry::Gateway& gateway);

}  // namespace mf::tweaks
