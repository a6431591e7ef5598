// A navigation item of the side panel or a tool strip: a picture and the caption under it,
// drawn by one control that does what a click on either part does. Its window covers the
// two parts and nothing else (a window region), so the frame keeps what lies around them.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

#include "ui/gdi_resources_win32.h"
#include "ui/window_layout.h"

namespace mf::ui {

class NavItem {
 public:
  static void Register(HINSTANCE instance);

  // Creates the item in `parent`; the layout's places are moved by (dx, dy) twips.
  NavItem(HWND parent, const NavItemLayout& layout, Fonts& fonts, Pictures& pictures, int dx = 0,
          int dy = 0);
  NavItem(const NavItem&) = delete;
  NavItem& operator=(const NavItem&) = delete;

  [[nodiscard]] HWND hwnd() const noexcept { return hwnd_; }

  // Called with the name of the part clicked: the picture's or the caption's.
  std::function<void(std::wstring_view name)> on_click;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void Paint();

  const NavItemLayout& layout_;
  Fonts& fonts_;
  Pictures& pictures_;
  HWND hwnd_ = nullptr;
  RECT picture_{};  // in the item's client area, pixels
  RECT label_{};
};

}  // namespace mf::ui
