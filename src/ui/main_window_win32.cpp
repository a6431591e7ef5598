#include "ui/main_window_win32.h"

#include <array>

#include "tweaks/pages.h"
#include "ui/units.h"
#include "ui/top_level_win32.h"

namespace mf::ui {
namespace {

// The free part of the title strip right of the banner: up to three lines of status.
constexpr Rect kStatusLine{7000, 90, 2880, 720};

// Shows the window's first paint before the work that it does not need.
constexpr UINT_PTR kAfterFirstPaintTimer = 1;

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
  NavItem::Register(instance_);

  const int dpi = ScreenDpi();
  fonts_ = std::make_unique<Fonts>(dpi);
  pictures_ = std::make_unique<Pictures>(instance_);
  constexpr DWORD kStyle =
      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  hwnd_ = CreateCentredTopLevel(instance_, kMainClass, kTitle, kStyle,
                                TwipsToPixels(kClientArea.width, dpi),
                                TwipsToPixels(kClientArea.height, dpi), this);
  if (hwnd_ == nullptr) return false;

  title_ = std::make_unique<FrameView>(hwnd_, kTitleStrip, L"", *fonts_, *pictures_, true);
  for (const auto& picture : kTitlePictures) {
    title_->AddPicture(picture, -kTitleStrip.left, -kTitleStrip.top);
  }
  status_ = title_->AddText(
      {kStatusLine.left - kTitleStrip.left, kStatusLine.top, kStatusLine.width, kStatusLine.height},
      825, RGB(170, 20, 20), kStatusLineId);
  side_ = std::make_unique<FrameView>(hwnd_, kSidePanel, L"", *fonts_, *pictures_, true);
  for (const auto& item : kSideItems) {
    side_->AddNavItem(item, -kSidePanel.left, -kSidePanel.top);
  }
  side_->on_click = [this](std::wstring_view name) { OnClick(name); };

  for (auto& page : pages_) {
    for (const auto& layout : kFrameLayouts) {
      if (page->info().frame == FrameName(layout.frame)) {
        pages_by_frame_[static_cast<std::size_t>(layout.frame)] = page.get();
      }
    }
  }
  // A frame's windows are made when it is first shown.
  navigation_.on_visibility = [this](Frame f, bool visible) {
    if (visible) MakeFrame(f);
    if (const auto& frame = frames_[static_cast<std::size_t>(f)]) frame->Show(visible);
  };
  return true;
}

void MainWindow::Start() {
  navigation_.Start();
  // The first strip and page were visible from the start, so no change of visibility made them.
  for (const auto& layout : kFrameLayouts) {
    if (navigation_.visible(layout.frame)) MakeFrame(layout.frame);
  }
}

// A page's frame copies the page's state as it stands, loaded or not. Frames keep the
// order of kFrameLayouts among the window's children, whenever each was made.
void MainWindow::MakeFrame(Frame f) {
  auto& slot = frames_[static_cast<std::size_t>(f)];
  if (slot != nullptr) return;
  const FrameLayout& layout = LayoutOf(f);
  slot = std::make_unique<FrameView>(hwnd_, layout.rect, layout.caption, *fonts_, *pictures_,
                                     navigation_.visible(f));
  slot->on_click = [this](std::wstring_view name) { OnClick(name); };
  HWND before = side_->hwnd();
  for (const auto& other : kFrameLayouts) {
    if (other.frame == f) break;
    if (const auto& made = frames_[static_cast<std::size_t>(other.frame)]) before = made->hwnd();
  }
  SetWindowPos(slot->hwnd(), before, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (const auto& strip : kStrips) {
    if (strip.frame != f) continue;
    for (std::size_t i = 0; i < strip.count; ++i) slot->AddNavItem(strip.items[i]);
  }
  if (tweaks::Page* page = pages_by_frame_[static_cast<std::size_t>(f)]) slot->AddPage(*page);
  if (after_first_paint_) slot->EnableToolTips();
}

void MainWindow::ShowCentred() {
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
  // Timer messages come after every pending paint, of the child windows too.
  SetTimer(hwnd_, kAfterFirstPaintTimer, USER_TIMER_MINIMUM, nullptr);
}

void MainWindow::AfterFirstPaint() {
  after_first_paint_ = true;
  for (const auto& frame : frames_) {
    if (frame != nullptr) frame->EnableToolTips();
  }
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
    case WM_TIMER:
      if (wp == kAfterFirstPaintTimer) {
        KillTimer(hwnd_, kAfterFirstPaintTimer);
        AfterFirstPaint();
      }
      return 0;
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
