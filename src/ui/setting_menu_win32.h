// The menu of a setting's control: "Copy registry path", "Restore previous value" (greyed
// when this run has not changed the setting), "Restore Windows default" (greyed when the
// setting has it, or when what a clean Windows holds for it is not known) and "Explain".
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "registry/gateway.h"
#include "registry/journal.h"
#include "ui/setting_facts_win32.h"

namespace mf::ui {

struct SettingMenuTarget {
  const tweaks::Setting* setting = nullptr;
  std::wstring_view own_tip;  // the control's own tool tip, for "Explain"
};

// The setting a menu on this control is for: the control's, or for the checked list the item
// under `screen` (or, from the keyboard, the focused item).
[[nodiscard]] SettingMenuTarget MenuTargetOf(HWND control, const tweaks::ControlSpec& spec,
                                             POINT screen);

struct MenuOutcome {
  std::wstring message;  // for the status line
  bool reload = false;   // values were put back: the page is to be loaded again
};

// Shows the menu at `screen` and does what is chosen. Returns what the window is to say or
// do afterwards, or nothing.
[[nodiscard]] std::optional<MenuOutcome> RunSettingMenu(HWND owner, const SettingMenuTarget& target,
                                                        POINT screen, const SettingFacts& facts,
                                                        registry::Gateway& gateway,
                                                        registry::Journal* journal);

}  // namespace mf::ui
