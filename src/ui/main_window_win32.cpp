#include "ui/main_window_win32.h"

#include <array>

#include "tweaks/pages.h"
#include "ui/resource.h"
#include "ui/units.h"
#include "ui/top_level_win32.h"

namespace mf::ui {
namespace {

using tweaks::Rect;

constexpr Rect kClient{0, 0, 12015, 8655};
constexpr Rect kTitleStrip{1920, 0, 9975, 855};
constexpr Rect kSidePanel{120, 120, 1695, 8415};
constexpr Rect kToolStrip{1920, 960, 9975, 975};
constexpr Rect kPageArea{1920, 2040, 9975, 6495};
// The free part of the title strip right of the banner: up to three lines of status.
constexpr Rect kStatusLine{7000, 90, 2880, 720};

struct FrameInfo {
  Frame frame;
  Rect rect;
  std::wstring_view caption;
};

constexpr std::array<FrameInfo, kFrameCount> kFrames{{
    {Frame::Comp, kToolStrip, L"Computer"},
    {Frame::SAL, kToolStrip, L"Current User"},
    {Frame::IETB, kToolStrip, L"Internet Explorer"},
    {Frame::CompSettings, kPageArea, L"Computer Settings"},
    {Frame::CompMisc, kPageArea, L"Computer Miscellaneous"},
    {Frame::UserAccess, kPageArea, L"User Access"},
    {Frame::IE, kPageArea, L"IE Settings"},
    {Frame::IECP, kPageArea, L"IE Control Panel"},
}};

constexpr ChromeItem Picture(std::wstring_view name, int bitmap, Rect rect) {
  return {name, true, bitmap, {}, rect, 825, true};
}
constexpr ChromeItem Label(std::wstring_view name, std::wstring_view caption, Rect rect,
                           int hundredths, bool center = true) {
  return {name, false, 0, caption, rect, hundredths, center};
}

constexpr std::array<ChromeItem, 2> kTitleItems{{
    Picture(L"imgMarrowfenCup", IDB_LOGO, {2640, 270, 645, 420}),
    Picture(L"imgMFTitle", IDB_BANNER, {3360, 240, 3495, 585}),
}};

// Side-panel positions are in the window's client area; they are placed inside the panel.
constexpr std::array<ChromeItem, 10> kSideItems{{
    Picture(L"imgComp", IDB_COMPUTER, {480, 360, 735, 780}),
    Label(L"lblComp", L"Computer", {105, 1125, 1455, 255}, 975),
    Picture(L"imgUser", IDB_USER, {480, 1560, 735, 780}),
    Label(L"lblCurrUser", L"Current User", {120, 2355, 1455, 255}, 975),
    Picture(L"imgIE", IDB_IE, {480, 2760, 735, 780}),
    Label(L"lblIE", L"IE", {120, 3510, 1455, 255}, 975),
    Picture(L"imgMarrowfenCup2", IDB_LOGO, {525, 4080, 645, 420}),
    Label(L"lblAbout", L"About", {120, 4560, 1455, 255}, 975),
    Picture(L"imgDonate", IDB_DONATE, {480, 7080, 720, 720}),
    Label(L"lblDonate", L"Donate", {45, 7800, 1575, 255}, 975),
}};

struct StripItems {
  Frame frame{};
  std::array<ChromeItem, 4> items;
  std::size_t count = 0;
};

constexpr std::array<StripItems, 3> kStripItems{{
    {Frame::Comp,
     {Picture(L"imgCompSettings", IDB_SETTINGS, {360, 285, 330, 330}),
      Label(L"lblCompSettings", L"Settings", {120, 645, 855, 255}, 825),
      Picture(L"imgCompMisc", IDB_MISC, {1320, 285, 330, 330}),
      Label(L"lblCompMisc", L"Misc", {1230, 645, 525, 210}, 825)},
     4},
    {Frame::SAL,
     {Picture(L"imgAccess", IDB_ACCESS, {360, 280, 330, 330}),
      Label(L"lblAccess", L"Access", {120, 645, 855, 255}, 825)},
     2},
    {Frame::IETB,
     {Label(L"lblIECPL", L"Control Panel", {1035, 645, 1365, 210}, 825, false),
      Label(L"lblIESetup", L"Settings", {105, 645, 855, 255}, 825),
      Picture(L"imgIECPL", IDB_CPL, {1560, 285, 330, 330}),
      Picture(L"imgIESetup", IDB_SETTINGS, {360, 280, 330, 330})},
     4},
}};

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, registry::Gateway& gateway)
    : instance_(instance),
      gateway_(gateway),
      context_{gateway_, this, probes_},
      pages_(tweaks::MakePages(context_)),
      navigation_([this](std::wstring_view key) { LoadPage(key); }) {}

MainWindow::~MainWindow() {
  // Frames refer to the fonts: destroy the windows first.
  if (hwnd_ != nullptr && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool MainWindow::Create() {
  (void)RegisterTopLevelClass(instance_, &MainWindow::Proc, kMainClass);
  FrameView::Register(instance_);

  const int dpi = ScreenDpi();
  fonts_ = std::make_unique<Fonts>(dpi);
  constexpr DWORD kStyle =
      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
  RECT outer{0, 0, TwipsToPixels(kClient.width, dpi), TwipsToPixels(kClient.height, dpi)};
  AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
  hwnd_ = CreateWindowExW(kExStyle, kMainClass, kTitle, kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                          outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                          instance_, this);
  if (hwnd_ == nullptr) return false;

  auto title = std::make_unique<FrameView>(hwnd_, kTitleStrip, L"", *fonts_, true);
  for (const auto& item : kTitleItems) {
    ChromeItem placed = item;  // the table gives window coordinates
    placed.rect.left -= kTitleStrip.left;
    placed.rect.top -= kTitleStrip.top;
    title->AddChrome(placed);
  }
  status_ = title->AddText(
      {kStatusLine.left - kTitleStrip.left, kStatusLine.top, kStatusLine.width, kStatusLine.height},
      825, RGB(170, 20, 20), kStatusLineId);
  auto side = std::make_unique<FrameView>(hwnd_, kSidePanel, L"", *fonts_, true);
  for (const auto& item : kSideItems) {
    ChromeItem placed = item;
    placed.rect.left -= kSidePanel.left;
    placed.rect.top -= kSidePanel.top;
    side->AddChrome(placed);
  }
  side->on_click = [this](std::wstring_view name) { OnClick(name); };
  chrome_.push_back(std::move(title));
  chrome_.push_back(std::move(side));

  for (const auto& info : kFrames) {
    auto frame = std::make_unique<FrameView>(hwnd_, info.rect, info.caption, *fonts_, true);
    frame->on_click = [this](std::wstring_view name) { OnClick(name); };
    for (const auto& strip : kStripItems) {
      if (strip.frame != info.frame) continue;
      for (std::size_t i = 0; i < strip.count; ++i) frame->AddChrome(strip.items[i]);
    }
    for (auto& page : pages_) {
      if (page->info().frame == FrameName(info.frame)) {
        unbuilt_[static_cast<std::size_t>(info.frame)] = page.get();
      }
    }
    frames_[static_cast<std::size_t>(info.frame)] = std::move(frame);
  }
  navigation_.on_visibility = [this](Frame f, bool visible) {
    if (visible) BuildPage(f);
    frames_[static_cast<std::size_t>(f)]->Show(visible);
  };
  return true;
}

void MainWindow::Start() {
  navigation_.Start();
  // The first page was visible from the start, so no change of visibility built it.
  for (std::size_t i = 0; i < kFrameCount; ++i) {
    if (navigation_.visible(static_cast<Frame>(i))) BuildPage(static_cast<Frame>(i));
  }
}

// A page's windows are made when it is first shown: start-up creates only the first
// page's. They copy the page's state as it stands, loaded or not.
void MainWindow::BuildPage(Frame frame) {
  auto& page = unbuilt_[static_cast<std::size_t>(frame)];
  if (page == nullptr) return;
  frames_[static_cast<std::size_t>(frame)]->AddPage(*page);
  page = nullptr;
}

void MainWindow::ShowCentred() {
  CentreInWorkArea(hwnd_);
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
}

void MainWindow::Report(const std::wstring& message) {
  if (status_ != nullptr) SetWindowTextW(status_, message.c_str());
}

void MainWindow::Clear() {
  if (status_ != nullptr) SetWindowTextW(status_, L"");
}

void MainWindow::LoadPage(std::wstring_view key) {
  for (auto& page : pages_) {
    if (page->info().key == key) (void)tweaks::LoadPage(*page, this);
  }
}

void MainWindow::OnClick(std::wstring_view control) {
  if (navigation_.Click(control)) return;
  if (on_side_action) on_side_action(control);
}

LRESULT CALLBACK MainWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return self != nullptr ? self->Handle(msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT MainWindow::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      const HWND hwnd = hwnd_;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      return DefWindowProcW(hwnd, msg, wp, lp);
    }
    default:
      return DefWindowProcW(hwnd_, msg, wp, lp);
  }
}

}  // namespace mf::ui
