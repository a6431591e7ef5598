// What the program's window classes share: each window is driven by an object of ours, which
// comes with CreateWindowEx's last argument.
#pragma once

#include <windows.h>

namespace mf::ui {

// Registers a class of child windows with this cursor (a system cursor id) and no
// background brush: its windows paint all of themselves. False when Windows refuses it.
bool RegisterChildClass(HINSTANCE instance, WNDPROC proc, const wchar_t* name,
                        const wchar_t* cursor);

// The window procedure of a class whose windows are each driven by an object of T. The
// object is CreateWindowEx's last argument; it is told its window (T::Attach) at WM_NCCREATE
// and gets every message through T::Handle until WM_NCDESTROY, the last, which detaches it
// (T::Attach(nullptr): it has no window any more) before Windows' own handling.
template <class T>
LRESULT CALLBACK ObjectWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->Attach(hwnd);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->Attach(nullptr);
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  return self->Handle(msg, wp, lp);
}

}  // namespace mf::ui
