/*
 * Registers window classes and creates top-level windows sized from a client area and centred in
 * the work area. CreateCentredTopLevel turns the client size into an outer size with
 * AdjustWindowRectEx, then takes the corner from CentredInWorkArea, which leaves the placement to
 * PlaceInWorkArea.
 */
#include "ui/top_level_win32.h"

#include "registry/unique_handles_win32.h"
#include "ui/placement.h"
#include "ui/resource.h"
#include "ui/window_class_win32.h"

namespace mf::ui {
namespace {

// Loads the icon resource at the size the given system metrics report, so the large and small
// icons each come at their own size rather than scaled.
HICON LoadProgramIcon(HINSTANCE instance, int width_metric, int height_metric) {
  return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_MARROWFEN), IMAGE_ICON,
                                       GetSystemMetrics(width_metric),
                                       GetSystemMetrics(height_metric), LR_DEFAULTCOLOR));
}

}  // namespace

bool RegisterTopLevelClass(HINSTANCE instance, WNDPROC proc, const wchar_t* name) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hIcon = LoadProgramIcon(instance, SM_CXICON, SM_CYICON);
  wc.hIconSm = LoadProgramIcon(instance, SM_CXSMICON, SM_CYSMICON);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = name;
  return RegisterClassExW(&wc) != 0;
}

// Child classes get no icon and no background brush, so erasing the background is left to the
// window procedure.
bool RegisterChildClass(HINSTANCE instance, WNDPROC proc, const wchar_t* name,
                        const wchar_t* cursor) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, cursor);
  wc.lpszClassName = name;
  return RegisterClassExW(&wc) != 0;
}

int ScreenDpi() {
  // A memory context has the screen's logical DPI; the screen's own (GetDC) would cost Wine's
  // server several round trips.
  const win32::UniqueMemoryDc screen(CreateCompatibleDC(nullptr));
  const int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
  // A failed or zero reading falls back to 96, the standard logical DPI.
  return dpi > 0 ? dpi : 96;
}

POINT CentredInWorkArea(int width, int height) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const Point at = PlaceInWorkArea(work.left, work.top, work.right - work.left,
                                   work.bottom - work.top, width, height);
  return {at.x, at.y};
}

HWND CreateCentredTopLevel(HINSTANCE instance, const wchar_t* class_name, const wchar_t* title,
                           DWORD style, int client_width, int client_height, void* param) {
  constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
  RECT outer{0, 0, client_width, client_height};
  // No menu bar is assumed and the same extended style is used at creation, so the outer size
  // matches the window made: a 400x300 client gains its caption and borders.
  AdjustWindowRectEx(&outer, style, FALSE, kExStyle);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  const POINT at = CentredInWorkArea(width, height);
  return CreateWindowExW(kExStyle, class_name, title, style, at.x, at.y, width, height, nullptr,
                         nullptr, instance, param);
}

}  // namespace mf::ui
