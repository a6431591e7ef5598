#include "ui/nav_item_win32.h"

#include <windowsx.h>

#include <algorithm>
#include <string>

#include "ui/units.h"

namespace mf::ui {
namespace {

constexpr wchar_t kNavItemClass[] = L"MarrowfenNavItem";

RECT Pixels(const Rect& r, int dx, int dy, int dpi) {
  const int left = TwipsToPixels(r.left + dx, dpi);
  const int top = TwipsToPixels(r.top + dy, dpi);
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

}  // namespace

void NavItem::Register(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &NavItem::Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kNavItemClass;
  RegisterClassExW(&wc);
}

NavItem::NavItem(HWND parent, const NavItemLayout& layout, Fonts& fonts, Pictures& pictures, int dx,
                 int dy)
    : layout_(layout), fonts_(fonts), pictures_(pictures) {
  const int dpi = fonts_.dpi();
  const RECT picture = Pixels(layout.picture.rect, dx, dy, dpi);
  const RECT label = Pixels(layout.label, dx, dy, dpi);
  const RECT bounds = Union(picture, label);
  picture_ = Moved(picture, -bounds.left, -bounds.top);
  label_ = Moved(label, -bounds.left, -bounds.top);
  const std::wstring caption(layout.caption);
  hwnd_ = CreateWindowExW(
      0, kNavItemClass, caption.c_str(), WS_CHILD | WS_VISIBLE, bounds.left, bounds.top,
      bounds.right - bounds.left, bounds.bottom - bounds.top, parent, nullptr,
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), this);
  if (hwnd_ == nullptr) return;
  const HRGN region = CreateRectRgnIndirect(&picture_);
  const HRGN second = CreateRectRgnIndirect(&label_);
  CombineRgn(region, region, second, RGN_OR);
  DeleteObject(second);
  SetWindowRgn(hwnd_, region, FALSE);  // the window owns the region now
}

void NavItem::Paint() {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(hwnd_, &ps);
  const auto white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  // The picture first, at its natural size; the caption may overlap its last row.
  FillRect(dc, &picture_, white);
  DrawBitmap(dc, pictures_.Get(layout_.picture.bitmap), picture_.left, picture_.top);
  FillRect(dc, &label_, white);
  const HGDIOBJ old_font = SelectObject(dc, fonts_.Get(layout_.font, true));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  RECT text = label_;
  const std::wstring caption(layout_.caption);
  DrawTextW(dc, caption.c_str(), -1, &text,
            (layout_.centred ? DT_CENTER : DT_LEFT) | DT_EXPANDTABS | DT_WORDBREAK);
  SelectObject(dc, old_font);
  EndPaint(hwnd_, &ps);
}

LRESULT CALLBACK NavItem::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<NavItem*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<NavItem*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  return self->Handle(msg, wp, lp);
}

LRESULT NavItem::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN: {
      const POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      const bool on_picture = PtInRect(&picture_, at) != FALSE;
      if (on_click) on_click(on_picture ? layout_.picture_name : layout_.label_name);
      return 0;
    }
    default:
      return DefWindowProcW(hwnd_, msg, wp, lp);
  }
}

}  // namespace mf::ui
