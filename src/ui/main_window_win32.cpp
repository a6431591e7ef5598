#include "ui/main_window_win32.h"

#include <commctrl.h>
#include <oleacc.h>

#include <array>
#include <string>

#include "tweaks/ie_control_panel_catalogue.h"
#include "tweaks/pages.h"
#include "ui/accessible_win32.h"
#include "ui/setting_menu_win32.h"
#include "ui/status_fit_win32.h"
#include "ui/top_level_win32.h"
#include "ui/units.h"
#include "ui/window_class_win32.h"

namespace mf::ui {
namespace {

// Shows the window's first paint before the work that it does not need.
constexpr UINT_PTR kAfterFirstPaintTimer = 1;
// Looks for the elevated copy's window, which ends this copy.
constexpr UINT_PTR kHandOverTimer = 2;
constexpr UINT kHandOverPoll = 100;  // ms

// "Restart as administrator" in the title strip's free part left of the logo.
constexpr tweaks::Rect kRestartButton{120, 240, 2400, 375};
constexpr wchar_t kRestartName[] = L"cmdRestartAsAdministrator";
constexpr int kRestartId = 901;

bool Usable(HWND h) {
  return h != nullptr && IsWindow(h) && IsWindowVisible(h) && IsWindowEnabled(h);
}

BOOL CALLBACK TellColourChange(HWND child, LPARAM /*unused*/) {
  SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
  return TRUE;
}

// Shift+F10 and the menu key open the menu of the focused setting's control. A text box
// keeps its own editing menu.
bool MenuFromKeyboard(HWND focus) {
  std::wstring cls(16, L'\0');
  cls.resize(
      static_cast<std::size_t>(GetClassNameW(focus, cls.data(), static_cast<int>(cls.size()))));
  if (lstrcmpiW(cls.c_str(), L"Edit") == 0) return false;
  SendMessageW(GetParent(focus), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(focus), -1);
  return true;
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, registry::Gateway& gateway,
                       std::function<Colours()> read_colours)
    : instance_(instance),
      gateway_(gateway),
      read_colours_(std::move(read_colours)),
      context_{gateway_, this, probes_},
      pages_(tweaks::MakePages(context_)),
      navigation_([this](std::wstring_view key) { LoadPage(key); }) {}

MainWindow::~MainWindow() {
  // Frames refer to the fonts: destroy the windows first.
  if (hwnd_ != nullptr && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool MainWindow::Create() {
  (void)RegisterTopLevelClass(instance_, &ObjectWindowProc<MainWindow>, kMainClass);
  FrameView::Register(instance_);
  NavItem::Register(instance_);

  const int dpi = ScreenDpi();
  look_ = std::make_unique<Look>(instance_, dpi);
  look_->colours = read_colours_();
  constexpr DWORD kStyle =
      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  hwnd_ = CreateCentredTopLevel(instance_, kMainClass, kTitle, kStyle,
                                TwipsToPixels(kClientArea.width, dpi),
                                TwipsToPixels(kClientArea.height, dpi), this);
  if (hwnd_ == nullptr) return false;

  title_ = std::make_unique<FrameView>(hwnd_, kTitleStrip, L"", *look_, true);
  for (const auto& picture : kTitlePictures) title_->AddPicture(picture);
  status_ = title_->AddText(kStatusLine, kStatusFont, kStatusLineId);
  // The status line is read as a live text: its name is what it says now, and a screen
  // reader is told of each change (Show).
  MakeAccessible(status_, [this] {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(status_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(status_, text.data(), static_cast<int>(text.size()))));
    return Facts(text.empty() ? std::wstring(L"Status line") : text, ROLE_SYSTEM_STATICTEXT,
                 L"Status line");
  });
  title_->SetAccessibleName(L"Marrowfen: title and status", ROLE_SYSTEM_PANE);
  status_text_.fits = [this](const std::wstring& text) {
    return FitsStatusLine(look_->fonts, text);
  };
  side_ = std::make_unique<FrameView>(hwnd_, kSidePanel, L"", *look_, true);
  side_->SetAccessibleName(L"Groups", ROLE_SYSTEM_PAGETABLIST);
  AddNavItems(*side_, kSideItems);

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

// The first item of a frame is its stop in the Tab order until another takes the focus.
void MainWindow::AddNavItems(FrameView& frame, std::span<const NavItemLayout> items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    NavItem& item = frame.AddNavItem(items[i], i == 0);
    if (const auto choice = Navigation::ChoiceOf(items[i].picture_name)) {
      item.is_current = [this, choice] { return navigation_.visible(*choice); };
      if (PageOfFrame(*choice)) item.accessible_name = LayoutOf(*choice).caption;
    }
  }
  frame.on_click = [this](std::wstring_view name) { OnClick(name); };
}

void MainWindow::Start(std::optional<Frame> page) {
  // The marks and the restart button are in the first frame: what they need is known first.
  facts_ = SettingFacts::Gather();
  if (facts_->rights().ShowsRestartAsAdministrator()) AddRestartButton();
  navigation_.Start();
  if (page && *page != Frame::CompSettings) navigation_.OpenPage(*page);
  // The first strip and page were visible from the start, so no change of visibility made them.
  for (const auto& layout : kFrameLayouts) {
    if (navigation_.visible(layout.frame)) MakeFrame(layout.frame);
  }
}

// A page's frame copies the page's state as it stands, loaded or not. Frames keep the
// order of kFrameLayouts among the window's children, whenever each was made: the Tab
// order goes from the title strip to the side panel, the tool strip and the page.
void MainWindow::MakeFrame(Frame f) {
  auto& slot = frames_[static_cast<std::size_t>(f)];
  if (slot != nullptr) return;
  const FrameLayout& layout = LayoutOf(f);
  slot = std::make_unique<FrameView>(hwnd_, layout.rect, layout.caption, *look_,
                                     navigation_.visible(f));
  if (!PageOfFrame(f))
    slot->SetAccessibleName(std::wstring(layout.caption) + L" pages", ROLE_SYSTEM_PAGETABLIST);
  HWND before = side_->hwnd();
  for (const auto& other : kFrameLayouts) {
    if (other.frame == f) break;
    if (const auto& made = frames_[static_cast<std::size_t>(other.frame)]) before = made->hwnd();
  }
  // A new child comes last, so a frame made after those before it is in its place already:
  // a SetWindowPos that moves nothing still costs Wine's server three round trips.
  if (GetWindow(before, GW_HWNDNEXT) != slot->hwnd()) {
    SetWindowPos(slot->hwnd(), before, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  for (const auto& strip : kStrips) {
    if (strip.frame == f) AddNavItems(*slot, std::span(strip.items).first(strip.count));
  }
  if (tweaks::Page* page = pages_by_frame_[static_cast<std::size_t>(f)]) {
    slot->AddPage(*page);
    slot->on_user_change = [this](std::wstring_view name) {
      if (name.empty()) {
        status_text_.EndChange();
      } else {
        status_text_.BeginChange(after_first_paint_ ? facts_->HintAfterChange(name, gateway_)
                                                    : L"");
      }
    };
    slot->on_menu = [this](HWND control, const tweaks::ControlSpec& spec, POINT screen) {
      OnSettingMenu(control, spec, screen);
    };
  }
  if (facts_ != nullptr) Mark(*slot);
  if (after_first_paint_) {
    ExplainControls(*slot, *facts_, gateway_);
    slot->EnableToolTips();
  }
}

void MainWindow::ShowCentred() {
  ShowWindow(hwnd_, SW_SHOW);
  // Activation gives the focus to the first control of the page; this is for a window shown
  // without being activated.
  if (!Usable(GetFocus()) || !IsChild(hwnd_, GetFocus())) FocusPage();
  UpdateWindow(hwnd_);
  // Timer messages come after every pending paint, of the child windows too.
  SetTimer(hwnd_, kAfterFirstPaintTimer, USER_TIMER_MINIMUM, nullptr);
}

void MainWindow::AddRestartButton() {
  const std::wstring caption = explain::RestartAsAdministratorCaption(facts_->texts());
  const HWND button = title_->AddButton(kRestartButton, caption, kRestartName, kRestartId);
  Button_SetElevationRequiredState(button, TRUE);
  MakeAccessible(button, [caption] {
    return Facts(caption, ROLE_SYSTEM_PUSHBUTTON,
                 L"Starts this program again with an "
                 L"administrator's rights");
  });
  title_->on_click = [this](std::wstring_view name) {
    if (name == kRestartName) RestartAsAdministrator();
  };
}

// The tool tips, with the explanations and the policy notes, are not seen in the first frame.
void MainWindow::AfterFirstPaint() {
  after_first_paint_ = true;
  facts_->ReadPolicy();
  title_->EnableToolTips();
  for (const auto& frame : frames_) {
    if (frame == nullptr) continue;
    ExplainControls(*frame, *facts_, gateway_);
    frame->EnableToolTips();
  }
}

void MainWindow::Mark(FrameView& frame) {
  MarkControls(frame, *facts_);
  (void)MarkNotRead(frame, *facts_);
}

void MainWindow::OnSettingMenu(HWND control, const tweaks::ControlSpec& spec, POINT screen) {
  if (!after_first_paint_) return;
  const auto outcome = RunSettingMenu(hwnd_, MenuTargetOf(control, spec, screen), screen, *facts_,
                                      gateway_, journal_);
  if (!outcome) return;
  if (outcome->reload) ReloadShownPage();
  Report(outcome->message);
}

// An elevated copy opens the page shown here; once its window is up this copy ends.
void MainWindow::RestartAsAdministrator() {
  if (restart_ != nullptr) return;  // one is starting already
  auto restart = std::make_unique<ElevatedRestart>();
  switch (restart->Begin(hwnd_, navigation_.VisiblePage().value_or(Frame::CompSettings))) {
    case ElevatedRestart::Start::Started:
      restart_ = std::move(restart);
      SetTimer(hwnd_, kHandOverTimer, kHandOverPoll, nullptr);
      break;
    case ElevatedRestart::Start::Cancelled:
      Report(L"Restart as administrator was cancelled: nothing changed");
      break;
    case ElevatedRestart::Start::Failed:
      Report(L"Could not restart as administrator (error " + std::to_wstring(restart->error()) +
             L")");
      break;
  }
}

void MainWindow::Show(const std::wstring& text, const std::wstring& details) {
  if (status_ == nullptr) return;
  SetWindowTextW(status_, text.c_str());
  status_details_ = details;
  TellLiveChange(status_);
  ShowToolTip();
}

void MainWindow::ShowToolTip() {
  if (backup_place_.empty()) {
    title_->SetToolTip(status_, status_details_);
  } else if (status_details_.empty()) {
    title_->SetToolTip(status_, backup_place_);
  } else {
    title_->SetToolTip(status_, status_details_ + L"\n\n" + backup_place_);
  }
}

void MainWindow::SetBackupPlace(std::wstring place) {
  backup_place_ = std::move(place);
  if (status_ != nullptr) ShowToolTip();
}

void MainWindow::Report(const std::wstring& message) {
  // The whole text also as the line's tool tip, for a text that runs longer than the line.
  const std::wstring line = status_text_.Report(message);
  Show(line, line);
}

void MainWindow::Report(const std::wstring& message, const std::wstring& details) {
  Show(status_text_.Report(message), details);
}

// News joins the tool tip of what the line says; an empty line says it.
void MainWindow::AddNote(const std::wstring& line, const std::wstring& details) {
  if (status_ == nullptr) return;
  if (GetWindowTextLengthW(status_) == 0) {
    Report(line, details);
    return;
  }
  status_details_ += (status_details_.empty() ? L"" : L"\n") + details;
  ShowToolTip();
}

// The page shown is read again with writes held when a hold is given: its loader must not
// write its own values back over what an undo, a restore or an import has just put back.
void MainWindow::ReloadShownPage() {
  std::optional<registry::WriteHold::Scope> held;
  if (hold_ != nullptr) held.emplace(*hold_);
  for (const auto& layout : kFrameLayouts) {
    tweaks::Page* page = pages_by_frame_[static_cast<std::size_t>(layout.frame)];
    if (page != nullptr && navigation_.visible(layout.frame)) (void)tweaks::ReloadPage(*page, this);
  }
}

std::optional<tweaks::PageId> MainWindow::ShownPage() const noexcept {
  const auto frame = navigation_.VisiblePage();
  return frame ? PageOfFrame(*frame) : std::nullopt;
}

void MainWindow::OpenFind() {
  if (!after_first_paint_) return;  // not before the first paint
  if (find_ == nullptr) {
    find_ = std::make_unique<FindBox>(hwnd_, facts_->texts(), *look_);
    find_->on_show = [this](const tweaks::Setting& setting) { ShowSetting(setting); };
  }
  find_->Open();
}

void MainWindow::ShowSetting(const tweaks::Setting& setting) {
  navigation_.OpenPage(FrameOfPage(setting.page));
  AfterNavigation();
  FrameView* page = VisibleFrame(true);
  if (page == nullptr) return;
  HWND target = nullptr;
  page->ForEachPageControl([&](HWND control, const tweaks::ControlSpec& spec) {
    if (target != nullptr || !IsWindowVisible(control)) return;
    if (setting.button != nullptr && spec.type == tweaks::ControlType::CheckedList) {
      LVFINDINFOW find{};
      find.flags = LVFI_STRING;
      const std::wstring item(setting.button->name);
      find.psz = item.c_str();
      const int index = ListView_FindItem(control, -1, &find);
      if (index < 0) return;
      ListView_SetItemState(control, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
      ListView_SetItemState(control, index, LVIS_SELECTED | LVIS_FOCUSED,
                            LVIS_SELECTED | LVIS_FOCUSED);
      ListView_EnsureVisible(control, index, FALSE);
      target = control;
      return;
    }
    // A text's box (or the percentage's) comes before its button and label in the tab order.
    if (spec.type != tweaks::ControlType::Label && SettingOfName(spec.name) == &setting) {
      target = control;
    }
  });
  if (target == nullptr) return;
  // Activation may come after this (it does under X): it gives the focus to last_focus_.
  last_focus_ = target;
  SetActiveWindow(hwnd_);
  SetFocus(target);
  page->Mark(target);
}

void MainWindow::Clear() {
  const std::wstring line = status_text_.Clear();
  Show(line, line);
}

void MainWindow::LoadPage(std::wstring_view key) {
  for (auto& page : pages_) {
    if (page->info().key == key) (void)tweaks::LoadPage(*page, this);
  }
}

FrameView* MainWindow::VisibleFrame(bool page) const {
  for (const auto& layout : kFrameLayouts) {
    const bool is_page = layout.rect.top == kPageArea.top;
    const auto& frame = frames_[static_cast<std::size_t>(layout.frame)];
    if (is_page == page && frame != nullptr && navigation_.visible(layout.frame)) {
      return frame.get();
    }
  }
  return nullptr;
}

void MainWindow::FocusPage() {
  for (FrameView* frame : {VisibleFrame(true), side_.get()}) {
    if (frame == nullptr) continue;
    if (const HWND first = frame->FirstTabStop()) {
      SetFocus(first);
      return;
    }
  }
}

// After a change of page or strip no key may reach a hidden control: a focus left on one
// moves to the first control of the page shown. A navigation item that was used keeps it.
void MainWindow::AfterNavigation() {
  const HWND focus = GetFocus();
  if (!Usable(focus) || !IsChild(hwnd_, focus)) FocusPage();
  // The highlight of the current group and page follows the visible frames.
  side_->Redraw();
  if (FrameView* strip = VisibleFrame(false)) strip->Redraw();
}

void MainWindow::OnClick(std::wstring_view control) {
  if (navigation_.Click(control)) {
    AfterNavigation();
  } else if (on_side_action) {
    on_side_action(control);
  }
}

// F6 and Shift+F6 go round the panes in reading order: the title strip (when it holds a
// control that takes the focus), the side panel, the tool strip and the page.
void MainWindow::MovePane(int step) {
  const std::array<FrameView*, 4> panes{title_.get(), side_.get(), VisibleFrame(false),
                                        VisibleFrame(true)};
  const HWND focus = GetFocus();
  int at = -1;
  for (int i = 0; i < static_cast<int>(panes.size()); ++i) {
    const FrameView* pane = panes[static_cast<std::size_t>(i)];
    if (pane != nullptr && focus != nullptr && IsChild(pane->hwnd(), focus)) at = i;
  }
  if (at < 0) at = step > 0 ? -1 : static_cast<int>(panes.size());
  const int count = static_cast<int>(panes.size());
  for (int n = 1; n <= count; ++n) {
    const FrameView* pane =
        panes[static_cast<std::size_t>(((at + n * step) % count + count) % count)];
    if (pane == nullptr) continue;
    if (const HWND first = pane->FirstTabStop()) {
      SetFocus(first);
      return;
    }
  }
}

bool MainWindow::PreTranslate(const MSG& msg) {
  if (find_ != nullptr && find_->PreTranslate(msg)) return true;
  if ((msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) || hwnd_ == nullptr ||
      (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) {
    return false;
  }
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  if (msg.wParam == VK_APPS || (msg.wParam == VK_F10 && shift && !ctrl)) {
    return MenuFromKeyboard(msg.hwnd);
  }
  if (msg.message != WM_KEYDOWN) return false;
  return OnKeyDown(msg.hwnd, msg.wParam, ctrl, shift);
}

bool MainWindow::OnKeyDown(HWND target, WPARAM key, bool ctrl, bool shift) {
  int cycle = 0;
  switch (key) {
    case 'F':
      if (!ctrl || shift) return false;
      OpenFind();
      return true;
    case VK_F3:
      if (ctrl || shift) return false;
      if (const tweaks::Setting* next = find_ != nullptr ? find_->Next() : nullptr) {
        ShowSetting(*next);
      } else {
        OpenFind();
      }
      return true;
    case VK_F6:
      if (ctrl) return false;
      MovePane(shift ? -1 : 1);
      return true;
    case VK_TAB:
      if (ctrl) cycle = shift ? -1 : 1;
      break;
    case VK_NEXT:
      if (ctrl) cycle = 1;
      break;
    case VK_PRIOR:
      if (ctrl) cycle = -1;
      break;
    case VK_RETURN: {
      // Enter in a text box of the page presses its row's button.
      FrameView* page = VisibleFrame(true);
      return page != nullptr && !ctrl && !shift && page->PressButtonAfter(target);
    }
    default:
      break;
  }
  if (cycle == 0) return false;
  // As in a property sheet: the next page, with the focus on its first control.
  navigation_.CyclePage(cycle);
  FocusPage();
  AfterNavigation();
  return true;
}

void MainWindow::OnColoursChanged() {
  const Colours now = read_colours_();
  if (now == look_->colours) return;
  look_->colours = now;
  EnumChildWindows(hwnd_, &TellColourChange, 0);  // the common controls follow the system
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void MainWindow::OnTimer(UINT_PTR id) {
  if (id == kAfterFirstPaintTimer) {
    KillTimer(hwnd_, kAfterFirstPaintTimer);
    AfterFirstPaint();
    return;
  }
  if (id != kHandOverTimer || restart_ == nullptr) return;
  const auto progress = restart_->Poll(hwnd_);
  if (progress == ElevatedRestart::Progress::Waiting) return;
  KillTimer(hwnd_, kHandOverTimer);
  restart_.reset();
  if (progress == ElevatedRestart::Progress::Up) {
    DestroyWindow(hwnd_);
  } else {
    Report(L"The administrator copy ended before its window appeared: nothing changed");
  }
}

LRESULT MainWindow::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      OnTimer(wp);
      return 0;
    case WM_ACTIVATE:
      // As a dialog box does: the focus leaves with the window and comes back to where it was.
      if (LOWORD(wp) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd_, focus)) last_focus_ = focus;
      } else if (Usable(last_focus_) && IsChild(hwnd_, last_focus_)) {
        SetFocus(last_focus_);
      } else {
        FocusPage();
      }
      return 0;
    case WM_SETFOCUS:
      FocusPage();
      return 0;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(hwnd_, &client);
      FillRect(reinterpret_cast<HDC>(wp), &client, look_->colours.WindowBrush());
      return 1;
    }
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
      OnColoursChanged();
      return 0;
    case WM_COMMAND:
      if (on_command && HIWORD(wp) <= 1 && on_command(LOWORD(wp))) return 0;
      return DefWindowProcW(hwnd_, msg, wp, lp);
    case WM_SYSCOMMAND:
      if (on_command && on_command(static_cast<UINT>(wp & 0xFFF0))) return 0;
      return DefWindowProcW(hwnd_, msg, wp, lp);
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd_, msg, wp, lp);
  }
}

}  // namespace mf::ui
