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
#include "ui/look_win32.h"
#include "ui/nav_item_win32.h"
#include "ui/window_layout.h"

namespace mf::ui {

class FrameView {
 public:
  static void Register(HINSTANCE instance);

  FrameView(HWND parent, const tweaks::Rect& rect, std::wstring_view caption, Look& look,
            bool visible);
  FrameView(const FrameView&) = delete;
  FrameView& operator=(const FrameView&) = delete;

  [[nodiscard]] HWND hwnd() const noexcept { return hwnd_; }
  void Show(bool visible) const;

  // Creates the page's controls in binding (tab) order and wires them to their models.
  void AddPage(tweaks::Page& page);
  // Gives the controls their tool tips: until then they are kept aside, so that the tool
  // tip window is not made before the window's first paint.
  void EnableToolTips();
  // Sets (or, with an empty text, clears) the tool tip of a control of this frame.
  void SetToolTip(HWND control, std::wstring text);
  // A picture that the frame draws itself (it does nothing when clicked).
  void AddPicture(const PictureLayout& picture);
  // A navigation item that reports clicks through `on_click`.
  NavItem& AddNavItem(const NavItemLayout& layout, bool tab_stop);
  // A plain wrapping text in the status colour (the status line).
  HWND AddText(const tweaks::Rect& rect, int hundredths_of_point, int id);
  // A push button in the page font that reports its clicks through `on_click`.
  HWND AddButton(const tweaks::Rect& rect, std::wstring_view caption, std::wstring_view name,
                 int id);
  // A mark at `place` (the frame's pixels), beside a control, that takes no clicks: a short
  // grey text in MarkFont(), or with `icon` that picture alone. Marks have the id kMarkId.
  HWND AddMark(const RECT& place, const std::wstring& text, HICON icon = nullptr);
  [[nodiscard]] HFONT MarkFont();
  static constexpr int kMarkId = 950;
  // Draws a control's text in the marks' grey (labels; a check box as far as its theme lets).
  void GreyText(HWND control);
  // The marks' grey: a text that is there but says less than the rest.
  static constexpr COLORREF kMarkGrey = RGB(118, 118, 118);

  // What assistive technology reads of the frame itself: its caption (or `name` for a frame
  // without one) and a role (accessible_win32.h).
  void SetAccessibleName(std::wstring name, long role);
  // A mark of a page control's setting (the shield's "needs an administrator"), said first in
  // the control's accessible description, before its tool tip.
  void AddAccessibleMark(HWND control, const std::wstring& note);
  // Marks a page control for a moment (a setting the find box shows): a frame around it.
  void Mark(HWND control);

  // Every control made from a page's layout row, with its row, in tab order.
  void ForEachPageControl(
      const std::function<void(HWND control, const tweaks::ControlSpec& spec)>& visit) const;

  // The first control that Tab would reach in this frame, or null.
  [[nodiscard]] HWND FirstTabStop() const;
  // Enter in a text box presses the push button right after it in the tab order (the "Set"
  // of its row), if there is one. Returns whether a button was pressed.
  bool PressButtonAfter(HWND text_box);
  // Draws everything again, after a change of colours or of the current choice.
  void Redraw() const;

  std::function<void(std::wstring_view name)> on_click;
  // Told before a user's change of a control runs its handler, with the control's name (an
  // item's text, for an item of the checked list), and again with an empty name after it.
  std::function<void(std::wstring_view name)> on_user_change;
  // A menu asked for on a page control (right click, Shift+F10, the menu key): the control,
  // its row, and where the menu goes on the screen.
  std::function<void(HWND control, const tweaks::ControlSpec& spec, POINT screen)> on_menu;
  // The info tip of an item of the checked list, by the item's text.
  std::function<std::wstring(std::wstring_view item)> item_tip;
  // Whether an item of the checked list is drawn in the marks' grey, by the item's text.
  std::function<bool(std::wstring_view item)> item_greyed;

  // The window side of a page control's model, one class for each kind of control
  // (frame_win32.cpp): it fills the new window, copies the model into it and turns the
  // window's notifications into the model's calls.
  class ModelView;

 private:
  struct Child {
    Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child();
    HWND hwnd = nullptr;
    std::wstring name;
    tweaks::ControlType type = tweaks::ControlType::Label;
    tweaks::Control* model = nullptr;
    std::unique_ptr<ModelView> view;            // with the model; null for controls without one
    const tweaks::ControlSpec* spec = nullptr;  // for a control of a page
    COLORREF text = RGB(0, 0, 0);               // the layout's own colour
    bool page_label = false;  // a label of a page, not of the window's own regions
    bool status = false;      // the status line
    std::wstring marks;       // said first in its accessible description
  };

  template <class T>
  friend LRESULT CALLBACK ObjectWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void Attach(HWND hwnd) noexcept { hwnd_ = hwnd; }
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void Paint();
  [[nodiscard]] RECT Place(const tweaks::Rect& rect) const;
  // Creates the child's window (visible, of `window_class`, in the given font) and keeps it.
  HWND AddChild(std::unique_ptr<Child> child, const wchar_t* window_class, const std::wstring& text,
                DWORD style, const tweaks::Rect& rect, int id, int hundredths_of_point);
  Child* Find(HWND hwnd);
  // A scroll bar that steps a number box sits against the box's right edge, as tall as the
  // box, and a label it would overlap (the "%") moves right of it.
  void SeatSpinArrows();
  // The push button right after a text box in the tab order (the "Set" of its row), and
  // the text box right before a push button; null when there is none.
  Child* ButtonAfter(HWND text_box);
  Child* TextBoxBefore(HWND button);
  // A text box the focus left shows what is stored, unless the focus went to the box's own
  // "Set" button or out of the window (it comes back to the box).
  void LeftTextBox(HWND text_box);
  void Mirror(Child& child);
  void OnCommand(HWND control, UINT code);
  void OnScroll(HWND control, UINT code);
  LRESULT OnNotify(NMHDR& header);
  void UserChange(std::wstring_view name) const;
  bool OnContextMenu(HWND target, LPARAM at);

  struct Tip {
    HWND control;
    std::wstring text;
  };
  struct Drawn {
    PictureLayout layout;
    RECT place{};
  };

  void AttachToolTip(const Tip& tip);
  [[nodiscard]] std::wstring ToolTipOf(HWND control) const;
  void MakePageControlAccessible(Child& child);

  HWND hwnd_ = nullptr;
  std::wstring caption_;
  Look& look_;
  HWND tooltip_ = nullptr;
  bool tooltips_enabled_ = false;
  std::vector<Tip> tips_;  // every tool tip, attached or waiting
  std::vector<Drawn> drawn_;
  std::vector<std::unique_ptr<NavItem>> nav_items_;
  std::vector<std::unique_ptr<Child>> children_;
  int mirroring_ = 0;  // >0 while the view copies a model change into a window
  std::wstring accessible_name_;
  long accessible_role_ = 0;
  HWND marked_ = nullptr;         // a control marked for a moment, or null
  tweaks::Page* page_ = nullptr;  // the page whose controls this frame holds, if any
};

}  // namespace mf::ui
