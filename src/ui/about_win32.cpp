/*
 * Makes the About window at the first Show and keeps the Impl for later openings. Create registers
 * the class once, makes a centred fixed-border window, then adds the "Ok" button, three labels and
 * two pictures. Each child is placed from a twip rectangle scaled to the DPI and given facts for
 * assistive technology. Impl holds the window, its button and the Look whose fonts, pictures and
 * colours the children and Handle share. SideActions turns side-panel clicks into showing this
 * window or opening the donation page.
 */
#include "ui/about_win32.h"

#include <windows.h>

#include <oleacc.h>

#include <array>
#include <string>

#include "tweaks/layout.h"
#include "ui/accessible_win32.h"
#include "ui/look_win32.h"
#include "ui/resource.h"
#include "ui/units.h"
#include "ui/window_class_win32.h"
#include "ui/top_level_win32.h"

namespace mf::ui {
namespace {

using tweaks::Rect;

// The client size in twips; at 96 DPI, 15 twips to a pixel, it is 345 by 273 pixels.
constexpr Rect kClient{0, 0, 5175, 4095};
// A Rect is left, top, width, height: "Ok" ends at 3840 + 1095 = 4935 twips, the same right edge
// as the labels' 240 + 4695.
constexpr Rect kOk{3840, 3480, 1095, 495};
constexpr int kLabelFont = 825;  // Verdana 8.25, regular

constexpr wchar_t kCredit[] = L"Written by the Marrowfen developers";
constexpr wchar_t kCopyright[] = L"Copyright \u00A9 2026 Marrowfen";
constexpr wchar_t kDisclaimer[] =
    L"Marrowfen switches Windows and Internet Explorer policies on and off by writing them "
    L"to the registry. Each change is written at once; some take effect only after you log "
    L"off or restart. Settings for the whole computer can only be saved by an administrator. "
    L"Use it at your own risk: it comes with no warranty.";

struct Label {
  const wchar_t* text = nullptr;
  Rect rect;
  DWORD align = 0;
};

// In the window's definition order; "Ok" comes first and is the only tab stop.
constexpr std::array<Label, 3> kLabels{{
    {kCredit, {240, 1320, 4695, 255}, SS_CENTER},
    {kCopyright, {240, 960, 4695, 255}, SS_CENTER},
    {kDisclaimer, {240, 1800, 4695, 1455}, SS_LEFT},  // SS_LEFT wraps at word breaks
}};

struct Picture {
  int bitmap = 0;
  Rect rect;
  const wchar_t* name = nullptr;  // what assistive technology reads
};

constexpr std::array<Picture, 2> kPictures{{
    {IDB_LOGO, {360, 180, 645, 420}, L"Marrowfen logo"},
    {IDB_BANNER, {1200, 120, 3495, 585}, L"Marrowfen banner"},
}};

}  // namespace

struct AboutWindow::Impl {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // Read once, when Impl is made; each later Create lays the window out at this value.
  int dpi = ScreenDpi();
  // Fonts and pictures are made once and kept for every opening.
  Look look{instance, dpi};
  // Null while no window exists; Show creates one only then.
  HWND hwnd = nullptr;
  HWND ok = nullptr;

  ~Impl() {
    if (hwnd != nullptr) DestroyWindow(hwnd);
  }

  // Scales the corner and the size separately, then adds them: at 96 DPI "Ok" gets left 256, top
  // 232, width 73 and height 33, so the RECT is {256, 232, 329, 265}.
  [[nodiscard]] RECT Place(const Rect& r) const {
    const int left = TwipsToPixels(r.left, dpi);
    const int top = TwipsToPixels(r.top, dpi);
    return {left, top, left + TwipsToPixels(r.width, dpi), top + TwipsToPixels(r.height, dpi)};
  }

  HWND AddChild(const wchar_t* cls, const wchar_t* text, DWORD style, const Rect& rect,
                int id) const {
    const RECT r = Place(rect);
    // The id goes in the HMENU slot, as child windows take it; the labels and pictures pass -1
    // because they send no commands.
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, hwnd,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  }

  bool Create();
  // A new window has no "Ok" yet, and a window that went took its "Ok" with it.
  void Attach(HWND window) noexcept {
    hwnd = window;
    ok = nullptr;
  }
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
};

bool AboutWindow::Impl::Create() {
  // Process-wide, and it stays false after a failed registration, so the next Show tries again.
  static bool registered = false;
  if (!registered) {
    registered = RegisterTopLevelClass(instance, &ObjectWindowProc<Impl>, kAboutClass);
    if (!registered) return false;
  }

  // A fixed border with a close box and no minimise or maximise box; no owner.
  constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  if (CreateCentredTopLevel(instance, kAboutClass, kAboutTitle, kStyle,
                            TwipsToPixels(kClient.width, dpi), TwipsToPixels(kClient.height, dpi),
                            this) == nullptr) {
    return false;
  }

  // The colours are read anew at each creation, since the window may have been closed across a
  // change of system colours.
  look.colours = Colours::Read();
  const auto font = reinterpret_cast<WPARAM>(look.fonts.Get(kLabelFont, false));
  // IDOK: Enter, and the dialog manager's default command, close the window like a click.
  ok = AddChild(L"BUTTON", L"Ok", WS_TABSTOP | BS_DEFPUSHBUTTON, kOk, IDOK);
  // FALSE asks for no redraw, as the window is not shown yet.
  SendMessageW(ok, WM_SETFONT, font, FALSE);
  MakeAccessible(ok, [] { return Facts(L"Ok", ROLE_SYSTEM_PUSHBUTTON); });
  for (const auto& label : kLabels) {
    // SS_NOPREFIX shows an ampersand in the text as itself rather than as an underline mark.
    const HWND h = AddChild(L"STATIC", label.text, label.align | SS_NOPREFIX, label.rect, -1);
    SendMessageW(h, WM_SETFONT, font, FALSE);
    // The lambda keeps its own copy, since it is asked for facts each time a client reads the
    // label.
    const std::wstring text = label.text;
    MakeAccessible(h, [text] { return Facts(text, ROLE_SYSTEM_STATICTEXT); });
  }
  // The same pictures as the main window's, drawn for the DPI.
  for (const Picture& picture : kPictures) {
    // Asked for at the 96-DPI pixel size: the logo's 645 by 420 twips is 43 by 28 pixels.
    const HBITMAP bitmap = look.pictures.Get(picture.bitmap, TwipsToPixels(picture.rect.width, 96),
                                             TwipsToPixels(picture.rect.height, 96));
    const HWND h = AddChild(L"STATIC", nullptr, SS_BITMAP, picture.rect, -1);
    SendMessageW(h, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    const std::wstring name = picture.name;
    MakeAccessible(h, [name] { return Facts(name, ROLE_SYSTEM_GRAPHIC); });
  }
  return true;
}

LRESULT AboutWindow::Impl::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      // "Ok", Enter and Escape (IDCANCEL from the dialog manager) close the window.
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) DestroyWindow(hwnd);
      return 0;
    case WM_CLOSE:
      // The close box closes this window only; the program goes on.
      DestroyWindow(hwnd);
      return 0;
    case WM_ACTIVATE:
      // "Ok" is the only control that takes the focus.
      if (LOWORD(wp) != WA_INACTIVE && ok != nullptr) SetFocus(ok);
      return 0;
    // The labels and the button draw with the window's own brush and colours, matching the
    // background that WM_ERASEBKGND paints.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      const auto dc = reinterpret_cast<HDC>(wp);
      SetTextColor(dc, look.colours.text);
      SetBkColor(dc, look.colours.window);
      return reinterpret_cast<LRESULT>(look.colours.WindowBrush());
    }
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(reinterpret_cast<HDC>(wp), &client, look.colours.WindowBrush());
      return 1;
    }
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
      look.colours = Colours::Read();
      // RDW_ALLCHILDREN repaints the labels and the button too, so they take up the new colours
      // through their colour messages.
      RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

AboutWindow::AboutWindow() : impl_(std::make_unique<Impl>()) {}

AboutWindow::~AboutWindow() = default;

bool AboutWindow::Show() {
  // An open window is only raised and focused; a failed Create returns false with nothing shown.
  if (impl_->hwnd == nullptr && !impl_->Create()) return false;
  ShowWindow(impl_->hwnd, SW_SHOW);
  SetForegroundWindow(impl_->hwnd);
  SetFocus(impl_->ok);
  return true;
}

void AboutWindow::Close() {
  if (impl_->hwnd != nullptr) DestroyWindow(impl_->hwnd);
}

bool AboutWindow::IsOpen() const noexcept {
  return impl_->hwnd != nullptr;
}

std::function<void(std::wstring_view control)> SideActions(AboutWindow& about,
                                                           registry::Gateway& gateway,
                                                           browser::ProcessStarter& starter,
                                                           tweaks::StatusSink& status) {
  // Captures by reference; a donation launch that fails reports "Donate: " followed by the
  // launcher's reason.
  return [&about, &gateway, &starter, &status](std::wstring_view control) {
    if (control == L"imgMarrowfenCup2" || control == L"lblAbout") {
      if (!about.Show()) status.Report(kAboutFailed);
    } else if (control == L"imgDonate" || control == L"lblDonate") {
      const browser::LaunchResult result =
          browser::OpenUrlInDefaultBrowser(gateway, starter, kDonationAddress);
      if (result.ok) {
        status.Clear();
      } else {
        status.Report(L"Donate: " + result.reason);
      }
    }
  };
}

}  // namespace mf::ui
