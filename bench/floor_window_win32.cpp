// The floor of the start-up benchmark: the least program that shows Marrowfen's window as
// it first appears, with the same visible controls. It pays what any program showing that
// window pays (the common-controls version 6 manifest, shell32.dll loaded, the common
// controls initialised, the chrome's pictures and captions, the first page's 17 check
// boxes) and nothing else: no registry, no page models, no hidden windows. Its frames,
// pictures and captions are drawn in one WM_PAINT; only the check boxes are windows.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "tweaks/computer_settings.h"
#include "ui/window_layout.h"

namespace {

using mf::tweaks::Rect;
using mf::ui::kPageArea;
using mf::ui::kSidePanel;
using mf::ui::kTitleStrip;
using mf::ui::kToolStrip;

constexpr wchar_t kClass[] = L"FloorWindow";
constexpr wchar_t kTitle[] = L"Floor Window";
// Every size is worked out for 96 dots per inch, whatever the screen's real setting.
constexpr int kDpi = 96;

// Layouts are in twips, 1440 to the inch, so 1440 twips give 96 px and 3000 give 200. MulDiv
// rounds rather than cutting off.
int Px(int twips) {
  return MulDiv(twips, kDpi, 1440);
}

// The offsets of r and its container are added in twips before converting, so each edge is rounded
// once. For example, container.left 120 plus r.left 60 gives Px(180) = 12.
RECT Place(const Rect& r, const Rect& container) {
  const int left = Px(container.left + r.left);
  const int top = Px(container.top + r.top);
  return {left, top, left + Px(r.width), top + Px(r.height)};
}

// Takes hundredths of a point. The negative height asks for the character height, not the cell
// height: 975 gives -MulDiv(975, 96, 7200) = -13 px, and 825 gives -11.
HFONT Font(int hundredths) {
  return CreateFontW(-MulDiv(hundredths, kDpi, 7200), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, L"Verdana");
}

// Both fonts are created in wWinMain before the window is shown, so they exist at the first
// WM_PAINT. The check boxes use them too.
HFONT g_caption_font = nullptr;  // 9.75 pt bold
HFONT g_strip_font = nullptr;    // 8.25 pt bold

// Loads the bitmap from the program's own resources on every paint and frees it again. It is drawn
// at its own size, so only the left and top of r are used. A missing resource draws nothing.
void Picture(HDC dc, int id, const Rect& r, const Rect& container) {
  const auto bitmap = static_cast<HBITMAP>(LoadImageW(
      GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  if (bitmap == nullptr) return;
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  const HDC memory = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  const RECT at = Place(r, container);
  BitBlt(dc, at.left, at.top, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
  // The old object is put back before DeleteDC, so the bitmap is no longer selected when it is
  // deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

void Caption(HDC dc, std::wstring_view text, const Rect& r, const Rect& container, HFONT font,
             bool centred) {
  SelectObject(dc, font);
  RECT at = Place(r, container);
  // The copy gives DrawTextW the terminating null that a length of -1 needs. A string_view need
  // not have one.
  DrawTextW(dc, std::wstring(text).c_str(), -1, &at,
            (centred ? DT_CENTER : DT_LEFT) | DT_WORDBREAK | DT_NOPREFIX);
}

void Frame(HDC dc, const Rect& r, std::wstring_view caption) {
  // A rectangle at offset 0 inside r is r's own pixel rectangle.
  RECT border = Place({0, 0, r.width, r.height}, r);
  TEXTMETRICW metrics{};
  SelectObject(dc, g_caption_font);
  GetTextMetricsW(dc, &metrics);
  // The top line is lowered half a text line, so it runs through the middle of the caption.
  if (!caption.empty()) border.top += metrics.tmHeight / 2;
  Rectangle(dc, border.left, border.top, border.right, border.bottom);
  if (!caption.empty()) {
    RECT text{Px(r.left) + 12, Px(r.top), Px(r.left + r.width) - 6, Px(r.top) + metrics.tmHeight};
    // The caption is drawn with the opaque white background set in Paint. This hides the border
    // line under it, and the added spaces leave a gap on each side.
    DrawTextW(dc, (L" " + std::wstring(caption) + L" ").c_str(), -1, &text,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  }
}

void NavItem(HDC dc, const mf::ui::NavItemLayout& item, const Rect& container, HFONT font) {
  Picture(dc, item.picture.bitmap, item.picture.rect, container);
  Caption(dc, item.caption, item.label, container, font, item.centred);
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(hwnd, &ps);
  // With the null brush, Rectangle draws outlines only and leaves the white class background
  // showing.
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(190, 190, 190));
  SelectObject(dc, pen);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  SetBkColor(dc, RGB(255, 255, 255));
  Frame(dc, kTitleStrip, {});
  Frame(dc, kSidePanel, {});
  Frame(dc, kToolStrip, L"Computer");
  Frame(dc, kPageArea, L"Computer Settings");
  for (const auto& picture : mf::ui::kTitlePictures)
    Picture(dc, picture.bitmap, picture.rect, kTitleStrip);
  for (const auto& item : mf::ui::kSideItems) NavItem(dc, item, kSidePanel, g_caption_font);
  // Only the first tool strip is drawn, and only its first count items.
  const auto& strip = mf::ui::kStrips[0];
  for (std::size_t i = 0; i < strip.count; ++i)
    NavItem(dc, strip.items[i], kToolStrip, g_strip_font);
  EndPaint(hwnd, &ps);
  DeleteObject(pen);
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    // Returning the white brush gives the check boxes the same background as the window.
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:  // what version 6 check boxes ask for their background
      SetBkColor(reinterpret_cast<HDC>(wp), RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  wchar_t dir[MAX_PATH];
  const UINT n = GetSystemDirectoryW(dir, MAX_PATH);
  // The full system path is used only when it fit the buffer. The handle is never used: loading
  // the library is the cost being paid.
  if (n > 0 && n < MAX_PATH) LoadLibraryW((std::wstring(dir, n) + L"\\shell32.dll").c_str());
  InitCommonControls();

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kClass;
  RegisterClassExW(&wc);

  constexpr DWORD kStyle =
      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  // The client size is turned into the outer size for kStyle. The window is then centred in the
  // work area: with a work area of 0 to 1920 and a width of 817, x = (0 + 1920 - 817) / 2 = 551.
  RECT outer{0, 0, Px(mf::ui::kClientArea.width), Px(mf::ui::kClientArea.height)};
  AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  const HWND hwnd = CreateWindowExW(0, kClass, kTitle, kStyle, (work.left + work.right - width) / 2,
                                    (work.top + work.bottom - height) / 2, width, height, nullptr,
                                    nullptr, instance, nullptr);
  if (hwnd == nullptr) return 1;
  g_caption_font = Font(975);
  g_strip_font = Font(825);
  for (const auto& row : mf::tweaks::ComputerSettingsPage::Catalogue()) {
    const RECT at = Place(row.ui.rect, kPageArea);
    // BS_3STATE boxes do not change state when clicked, since nothing here handles their clicks.
    const HWND box = CreateWindowExW(0, L"BUTTON", std::wstring(row.ui.caption).c_str(),
                                     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_3STATE | BS_MULTILINE,
                                     at.left, at.top, at.right - at.left, at.bottom - at.top, hwnd,
                                     nullptr, instance, nullptr);
    // FALSE skips a redraw, because the window is not shown yet.
    SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(g_strip_font), FALSE);
  }
  ShowWindow(hwnd, SW_SHOW);
  // Sends the first WM_PAINT at once, before the loop starts.
  UpdateWindow(hwnd);

  MSG msg;
  // Both WM_QUIT (0) and an error (-1) end the loop.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // This lets Tab move between the WS_TABSTOP boxes. A message it handles is not translated or
    // dispatched again.
    if (IsDialogMessageW(hwnd, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
