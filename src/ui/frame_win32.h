// A frame: a white child window with an optional caption that owns its controls, so that
// showing or hiding a page is one ShowWindow. It creates windows for a page's controls,
// forwards user input to the control models and copies every model change back.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tweaks/page.h"
#include "ui/gdi_resources_win32.h"
#include "ui/nav_item_win32.h"
#include "ui/window_layout.h"

namespace mf::ui {

class FrameView {
 public:
  static void Register(HINSTANCE instance);

  FrameView(HWND parent, const tweaks::Rect& rect, std::wstring_view caption, Fonts& fonts,
            Pictures& pictures, bool visible);
  FrameView(const FrameView&) = delete;
  FrameView& operator=(const FrameView&) = delete;

  [[nodiscard]] HWND hwnd() const noexcept { return hwnd_; }
  void Show(bool visible) const;

  // Creates the page's controls in binding (tab) order and wires them to their models.
  void AddPage(tweaks::Page& page);
  // Gives the page's controls their tool tips: until then they are kept aside, so that the
  // tool tip window is not made before the window's first paint.
  void EnableToolTips();
  // A picture that the frame draws itself (it does nothing when clicked); the layout's
  // place is moved by (dx, dy) twips.
  void AddPicture(const PictureLayout& picture, int dx = 0, int dy = 0);
  // A navigation item that reports clicks through `on_click`.
  HWND AddNavItem(const NavItemLayout& layout, int dx = 0, int dy = 0);
  // A plain wrapping text (the status line).
  HWND AddText(const tweaks::Rect& rect, int hundredths_of_point, COLORREF colour, int id);

  std::function<void(std::wstring_view name)> on_click;

 private:
  struct Child {
    HWND hwnd = nullptr;
    std::wstring name;
    tweaks::ControlType type = tweaks::ControlType::Label;
    tweaks::Control* model = nullptr;
    COLORREF text = RGB(0, 0, 0);
    bool page_label = false;  // a label of a page, not of the window's own regions
  };

  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void Paint();
  RECT Place(const tweaks::Rect& rect) const;
  Child* Find(HWND hwnd);
  void Mirror(Child& child);
  void OnCommand(HWND control, UINT code);
  void OnScroll(HWND control, UINT code);
  void OnNotify(const NMHDR& header);

  struct Tip {
    HWND control;
    std::wstring_view text;
  };
  struct Drawn {
    int bitmap;
    RECT place;
  };

  void AddToolTip(HWND control, std::wstring_view text);

  HWND hwnd_ = nullptr;
  std::wstring caption_;
  Fonts& fonts_;
  Pictures& pictures_;
  HWND tooltip_ = nullptr;
  bool tooltips_enabled_ = false;
  std::vector<Tip> pending_tips_;
  std::vector<Drawn> drawn_;
  std::vector<std::unique_ptr<NavItem>> nav_items_;
  std::vector<std::unique_ptr<Child>> children_;
  int mirroring_ = 0;  // >0 while the view copies a model change into a window
};

}  // namespace mf::ui
