#include "ui/nav_item_win32.h"

#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "registry/unique_handles_win32.h"
#include "ui/accessible_win32.h"
#include "ui/units.h"
#include "ui/window_class_win32.h"

namespace mf::ui {
namespace {

constexpr wchar_t kNavItemClass[] = L"MarrowfenNavItem";

RECT Pixels(const Rect& r, int dpi) {
  const int left = TwipsToPixels(r.left, dpi);
  const int top = TwipsToPixels(r.top, dpi);
  return {left, top, left + TwipsToPixels(r.width, dpi), top + TwipsToPixels(r.height, dpi)};
}

RECT Union(const RECT& a, const RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

RECT Moved(RECT r, int dx, int dy) {
  OffsetRect(&r, dx, dy);
  return r;
}

// The navigation items of a frame, in their order.
std::vector<HWND> ItemsOf(HWND frame) {
  std::vector<HWND> items;
  for (HWND h = GetWindow(frame, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
    wchar_t name[32] = {};
    GetClassNameW(h, name, 32);
    if (std::wstring_view(name) == kNavItemClass) items.push_back(h);
  }
  return items;
}

void SetTabStop(HWND h, bool on) {
  const LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
  SetWindowLongPtrW(h, GWL_STYLE, on ? style | WS_TABSTOP : style & ~LONG_PTR{WS_TABSTOP});
}

}  // namespace

void NavItem::Register(HINSTANCE instance) {
  (void)RegisterChildClass(instance, &ObjectWindowProc<NavItem>, kNavItemClass, IDC_HAND);
}

NavItem::NavItem(HWND parent, const NavItemLayout& layout, Look& look, bool tab_stop)
    : layout_(layout), look_(look) {
  const int dpi = look_.dpi();
  const RECT picture = Pixels(layout.picture.rect, dpi);
  const RECT label = Pixels(layout.label, dpi);
  const RECT bounds = Union(picture, label);
  picture_ = Moved(picture, -bounds.left, -bounds.top);
  label_ = Moved(label, -bounds.left, -bounds.top);
  const std::wstring caption(layout.caption);
  hwnd_ = CreateWindowExW(
      0, kNavItemClass, caption.c_str(), WS_CHILD | WS_VISIBLE | (tab_stop ? WS_TABSTOP : 0),
      bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
      nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), this);
  if (hwnd_ == nullptr) return;
  win32::UniqueRegion region(CreateRectRgnIndirect(&picture_));
  const win32::UniqueRegion second(CreateRectRgnIndirect(&label_));
  CombineRgn(region.get(), region.get(), second.get(), RGN_OR);
  // The window owns the region once it takes it.
  if (SetWindowRgn(hwnd_, region.get(), FALSE) != 0) (void)region.release();
  MakeAccessible(hwnd_, [this] {
    AccessibleFacts facts =
        Facts(accessible_name.empty() ? std::wstring(layout_.caption) : accessible_name,
              ROLE_SYSTEM_PUSHBUTTON);
    if (!is_current) return facts;
    facts.role = ROLE_SYSTEM_PAGETAB;
    facts.add_state = STATE_SYSTEM_SELECTABLE | (is_current() ? STATE_SYSTEM_SELECTED : 0);
    return facts;
  });
}

void NavItem::Paint() {
  const win32::PaintDc paint(hwnd_);
  const HDC dc = paint.get();
  const Colours& colours = look_.colours;
  const bool current = is_current && is_current();
  FillRect(dc, &picture_, colours.WindowBrush());
  {
    const win32::UniqueBrush back(CreateSolidBrush(current ? colours.current : colours.window));
    FillRect(dc, &label_, back.get());
  }
  // The picture may overlap the caption's first rows: over a tinted caption it would leave
  // a notch of its white margin, so a current item's caption keeps its rows.
  const PictureLayout& picture = layout_.picture;
  const int saved = SaveDC(dc);
  if (current) ExcludeClipRect(dc, label_.left, label_.top, label_.right, label_.bottom);
  DrawBitmap(dc,
             look_.pictures.Get(picture.bitmap, TwipsToPixels(picture.rect.width, 96),
                                TwipsToPixels(picture.rect.height, 96)),
             picture_.left, picture_.top);
  RestoreDC(dc, saved);
  const win32::Selected font(dc, look_.fonts.Get(layout_.font, true));
  SetTextColor(dc, current ? colours.current_text : colours.text);
  SetBkMode(dc, TRANSPARENT);
  RECT text = label_;
  const std::wstring caption(layout_.caption);
  DrawTextW(dc, caption.c_str(), -1, &text,
            (layout_.centred ? DT_CENTER : DT_LEFT) | DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX);
  if (GetFocus() == hwnd_) {
    SetTextColor(dc, colours.text);
    SetBkColor(dc, colours.window);
    RECT focus = label_;
    DrawFocusRect(dc, &focus);
  }
}

void NavItem::Open(std::wstring_view name) const {
  if (on_click) on_click(name);
}

// Moves the focus `step` items on among the frame's items, going round; a step of
// INT_MIN or INT_MAX goes to the first or the last.
void NavItem::FocusSibling(int step) {
  const std::vector<HWND> items = ItemsOf(GetParent(hwnd_));
  if (items.empty()) return;
  const auto count = static_cast<int>(items.size());
  int index = static_cast<int>(std::find(items.begin(), items.end(), hwnd_) - items.begin());
  if (step == INT_MIN) {
    index = 0;
  } else if (step == INT_MAX) {
    index = count - 1;
  } else {
    index = ((index + step) % count + count) % count;
  }
  SetFocus(items[static_cast<std::size_t>(index)]);
}

LRESULT NavItem::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN: {
      // Like a button, the item takes the focus: it stays on what was used.
      SetFocus(hwnd_);
      const POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      Open(PtInRect(&picture_, at) ? layout_.picture_name : layout_.label_name);
      return 0;
    }
    case WM_GETDLGCODE: {
      // The arrows move among the items and typed characters are the item's (no mnemonic
      // search); Enter opens the item rather than pressing a default button.
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      const auto* key = reinterpret_cast<const MSG*>(lp);
      if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN) {
        code |= DLGC_WANTMESSAGE;
      }
      return code;
    }
    case WM_KEYDOWN: {
      const bool repeat = (lp & (1 << 30)) != 0;
      switch (wp) {
        case VK_RETURN:
        case VK_SPACE:
          if (!repeat) Open(layout_.picture_name);
          return 0;
        case VK_UP:
        case VK_LEFT:
          FocusSibling(-1);
          return 0;
        case VK_DOWN:
        case VK_RIGHT:
          FocusSibling(1);
          return 0;
        case VK_HOME:
          FocusSibling(INT_MIN);
          return 0;
        case VK_END:
          FocusSibling(INT_MAX);
          return 0;
        default:
          return DefWindowProcW(hwnd_, msg, wp, lp);
      }
    }
    case WM_CHAR:
      return 0;
    case WM_SETFOCUS:
      // The item that has the focus is its frame's stop in the Tab order.
      for (HWND item : ItemsOf(GetParent(hwnd_))) SetTabStop(item, item == hwnd_);
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    default:
      return DefWindowProcW(hwnd_, msg, wp, lp);
  }
}

}  // namespace mf::ui
