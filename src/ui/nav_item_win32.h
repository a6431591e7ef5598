// A navigation item of the side panel or a tool strip: a picture and the caption under it,
// drawn by one control that does what a click on either part does. Its window covers the
// two parts and nothing else (a window region), so the frame keeps what lies around them,
// and the mouse pointer becomes a hand over them.
//
// From the keyboard: the items of one frame are one stop of the Tab order (the item that
// last had the focus), the arrow keys, Home and End move among them, and Enter or Space
// opens one. The focused item shows a focus rectangle; the current choice (the group or the
// page on screen) has a highlight behind its caption.
//
// Assistive technology reads an item that chooses a group or a page as a tab (selected while
// it is the current choice), and About and Donate as buttons, each named by its caption.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "ui/look_win32.h"
#include "ui/window_layout.h"

namespace mf::ui {

class NavItem {
 public:
  static void Register(HINSTANCE instance);

  // Creates the item in `parent`, at the layout's places inside it.
  NavItem(HWND parent, const NavItemLayout& layout, Look& look, bool tab_stop);
  NavItem(const NavItem&) = delete;
  NavItem& operator=(const NavItem&) = delete;

  [[nodiscard]] HWND hwnd() const noexcept { return hwnd_; }

  // Called with the name of the part clicked (the picture's or the caption's); the keys
  // open the picture's.
  std::function<void(std::wstring_view name)> on_click;
  // Whether the item is the current choice; asked at every paint. Set for the items that
  // choose a group or a page, and for no other.
  std::function<bool()> is_current;
  // What assistive technology reads as the item's name, when not its caption: a page's item
  // in a tool strip ("Misc") is read by the page's caption ("Computer Miscellaneous").
  std::wstring accessible_name;

 private:
  template <class T>
  friend LRESULT CALLBACK ObjectWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void Attach(HWND hwnd) noexcept { hwnd_ = hwnd; }
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void Paint();
  void Open(std::wstring_view name) const;
  void FocusSibling(int step);

  const NavItemLayout& layout_;
  Look& look_;
  HWND hwnd_ = nullptr;
  RECT picture_{};  // in the item's client area, pixels
  RECT label_{};
};

}  // namespace mf::ui
