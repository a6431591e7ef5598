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

namespace mf::ui {

// Verdana fonts at the window's DPI, created once.
class Fonts {
 public:
  explicit Fonts(int dpi) : dpi_(dpi) {}
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  HFONT Get(int hundredths_of_point, bool bold);
  [[nodiscard]] int dpi() const noexcept { return dpi_; }

 private:
  struct Entry {
    int hundredths;
    bool bold;
    HFONT font;
  };
  int dpi_;
  std::vector<Entry> fonts_;
};

// A picture or a label of the window's own regions, outside the pages.
struct ChromeItem {
  std::wstring_view name;
  bool picture = false;
  int bitmap = 0;  // resource id, for pictures
  std::wstring_view caption;
  tweaks::Rect rect;
  int hundredths_of_point = 825;
  bool center = true;
};

class FrameView {
 public:
  static void Register(HINSTANCE instance);

  FrameView(HWND parent, const tweaks::Rect& rect, std::wstring_view caption, Fonts& fonts,
            bool visible);
  FrameView(const FrameView&) = delete;
  FrameView& operator=(const FrameView&) = delete;

  [[nodiscard]] HWND hwnd() const noexcept { return hwnd_; }
  void Show(bool visible) const;

  // Creates the page's controls in binding (tab) order and wires them to their models.
  void AddPage(tweaks::Page& page);
  // Creates a picture or label that reports clicks through `on_click`.
  HWND AddChrome(const ChromeItem& item);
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
  [[nodiscard]] RECT Place(const tweaks::Rect& rect) const;
  Child* Find(HWND hwnd);
  void Mirror(Child& child);
  void OnCommand(HWND control, UINT code);
  void OnScroll(HWND control, UINT code);
  void OnNotify(const NMHDR& header);

  HWND hwnd_ = nullptr;
  std::wstring caption_;
  Fonts& fonts_;
  HWND tooltip_ = nullptr;
  std::vector<std::unique_ptr<Child>> children_;
  int mirroring_ = 0;  // >0 while the view copies a model change into a window
};

}  // namespace mf::ui
