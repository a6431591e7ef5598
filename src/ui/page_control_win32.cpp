#include "ui/page_control_win32.h"

#include <commctrl.h>

#include <string>

#include "registry/unique_handles_win32.h"
#include "ui/units.h"

namespace mf::ui {
namespace {

// A number box's one-pixel edge, drawn whole in the system's shadow colour (a static edge
// would draw its lower and right sides in the highlight colour, white on white).
LRESULT CALLBACK NumberBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                               DWORD_PTR /*data*/) {
  if (msg == WM_NCPAINT) {
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    OffsetRect(&outer, -outer.left, -outer.top);
    const win32::WindowDc dc(hwnd, win32::WindowDc::Area::Whole);
    FrameRect(dc.get(), &outer, GetSysColorBrush(COLOR_BTNSHADOW));
    return 0;
  }
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, &NumberBoxProc, id);
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

HWND CreatePageControl(HWND parent, const tweaks::ControlSpec& spec, Fonts& fonts, int id) {
  const int dpi = fonts.dpi();
  const int left = TwipsToPixels(spec.rect.left, dpi);
  const int top = TwipsToPixels(spec.rect.top, dpi);
  const int width = TwipsToPixels(spec.rect.width, dpi);
  const int height = TwipsToPixels(spec.rect.height, dpi);
  DWORD style = WS_CHILD | (spec.visible ? WS_VISIBLE : 0);
  const wchar_t* cls = L"STATIC";
  DWORD ex = 0;
  switch (spec.type) {
    case tweaks::ControlType::CheckBox:
      cls = L"BUTTON";
      style |= WS_TABSTOP | BS_3STATE | BS_MULTILINE;
      break;
    case tweaks::ControlType::TextBox:
      cls = L"EDIT";
      style |= WS_TABSTOP | ES_AUTOHSCROLL;
      if (spec.rect.width < kNumberBoxWidth) {
        // A number box: a one-pixel edge outside its text area, and the number centred.
        style |= ES_CENTER;
        ex = WS_EX_STATICEDGE;
      } else {
        style |= WS_BORDER;
      }
      break;
    case tweaks::ControlType::Button:
      cls = L"BUTTON";
      // BS_NOTIFY: the frame hears when the focus leaves a "Set" button (BN_KILLFOCUS).
      style |= WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY;
      break;
    case tweaks::ControlType::Label:
      style |= SS_LEFT;
      break;
    case tweaks::ControlType::ScrollBar:
      cls = L"SCROLLBAR";
      style |= WS_TABSTOP | SBS_VERT;
      break;
    case tweaks::ControlType::CheckedList:
      cls = WC_LISTVIEWW;
      style |= WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
      ex = WS_EX_CLIENTEDGE;
      break;
  }
  const std::wstring caption(spec.caption);
  const HWND hwnd = CreateWindowExW(
      ex, cls, caption.c_str(), style, left, top, width, height, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
  if (hwnd == nullptr) return nullptr;
  const HFONT font = fonts.Get(kPageFont, spec.weight == tweaks::Weight::Bold);
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (spec.type == tweaks::ControlType::TextBox) {
    SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);  // no 32 KiB cap on what is typed
    // A number box is only wide enough for "100" without margins (a border drawn inside the
    // box, as WS_BORDER is, would take two pixels a side).
    if (spec.rect.width < kNumberBoxWidth) {
      SendMessageW(hwnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
      SetWindowSubclass(hwnd, &NumberBoxProc, 0, 0);
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
  }
  return hwnd;
}

}  // namespace mf::ui
