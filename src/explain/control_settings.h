// Which setting a page's control stands for, so that the window can give each control its
// setting's tool tip, mark and menu.
#pragma once

#include <string_view>

#include "tweaks/settings_index.h"

namespace mf::explain {

// By the control's name: a check box; a browser text's label, box or "Set" button; the
// recycle bin percentage's box, scroll bar and labels. Null for any other control (the
// tool-bar button list holds many settings: see SettingOfListItem).
[[nodiscard]] const tweaks::Setting* SettingOfControl(std::wstring_view control) noexcept;

// An item of the tool-bar button list, by its name ("Btn_Back").
[[nodiscard]] const tweaks::Setting* SettingOfListItem(std::wstring_view item) noexcept;

}  // namespace mf::explain
