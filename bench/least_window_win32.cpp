// The least Win32 program that shows a window: one class, one window with Marrowfen's
// client size (801 x 577 pixels) and window styles, a message loop. The start-up and
// memory benchmarks measure it beside marrowfen.exe, as the floor any window pays.
// An argument replaces the title "Least Window" (the start-up timing keeps one copy open
// under another title so that Wine's desktop process stays up between starts).
#include <windows.h>

namespace {

constexpr wchar_t kClass[] = L"LeastWindow";
constexpr wchar_t kTitle[] = L"Least Window";

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR command_line, int) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kClass;
  RegisterClassExW(&wc);

  constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT outer{0, 0, 801, 577};
  AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
  const wchar_t* title = command_line != nullptr && *command_line != L'\0' ? command_line : kTitle;
  const HWND hwnd = CreateWindowExW(0, kClass, title, kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                    outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                    nullptr, instance, nullptr);
  if (hwnd == nullptr) return 1;
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
