/*
 * Builds the find box as a hidden pop-up sized in twips, holding a label, a text box, a count line
 * and a list, and routes its keys and commands. Each change of the text runs Search, which refills
 * found_ and the list and puts shown_ back to the first result. Choose and F3 set shown_, hide the
 * box without handing the focus back, and pass the setting to on_show. Open remembers the owner's
 * focused child only when the box was hidden, and Close gives that focus back.
 */
#include "ui/find_box_win32.h"

#include <oleacc.h>

#include <string>

#include "ui/accessible_win32.h"
#include "ui/units.h"
#include "ui/window_class_win32.h"
#include "ui/window_layout.h"

namespace mf::ui {
namespace {

constexpr wchar_t kFindBoxClass[] = L"MarrowfenFindBox";
constexpr int kEditId = 100;
constexpr int kListId = 101;

// Over the title strip and the tool strip, in twips of the main window's client area.
constexpr Rect kPlace{kTitleStrip.left + 1200, 120, 6600, 3600};
// The controls are stacked from these twips: the label at 120, the text at 420, the count at 780,
// and the list from 1020 down to 3300 of the box's 3600.
constexpr int kMargin = 120;
constexpr int kLine = 300;

// Sized from the reported length plus one for the terminator, then cut to the count actually
// copied.
std::wstring TextOf(HWND h) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(h, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Before any text, a hint is shown; after a search, the count. For example, 1 gives "1 setting
// found: …" and 4 gives "4 settings found: …".
std::wstring CountText(std::size_t found, bool searched) {
  if (!searched) return L"Type a part of a caption, an explanation, a registry path or an id";
  if (found == 0) return L"No setting found";
  return std::to_wstring(found) + (found == 1 ? L" setting found" : L" settings found") +
         L": Enter shows the one selected";
}

}  // namespace

// Called by every constructor; a second registration of the class fails, and its result is
// ignored.
void FindBox::Register(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &ObjectWindowProc<FindBox>;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kFindBoxClass;
  (void)RegisterClassExW(&wc);
}

FindBox::FindBox(HWND owner, const explain::Texts& texts, Look& look)
    : search_(texts), look_(look), owner_(owner) {
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
  Register(instance);
  const int dpi = look_.dpi();
  const auto px = [dpi](int twips) { return TwipsToPixels(twips, dpi); };
  // kPlace gives the client area; AdjustWindowRectEx grows it by the caption and borders, so the
  // outer window holds a client of exactly that size.
  RECT outer{0, 0, px(kPlace.width), px(kPlace.height)};
  constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;
  AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
  POINT at{px(kPlace.left), px(kPlace.top)};
  // The place is relative to the owner's client area, taken when the box is made, so the box sits
  // over the same spot of the main window.
  ClientToScreen(owner, &at);
  hwnd_ = CreateWindowExW(kExStyle, kFindBoxClass, kFindBoxTitle, kStyle, at.x, at.y,
                          outer.right - outer.left, outer.bottom - outer.top, owner, nullptr,
                          instance, this);
  // Without a window the box has no controls; Open, Close and PreTranslate test hwnd_ and then do
  // nothing.
  if (hwnd_ == nullptr) return;
  const HFONT font = look_.fonts.Get(kStatusFont, false);
  // Every control spans the client width less a margin on each side.
  const int width = kPlace.width - 2 * kMargin;
  const auto make = [&](const wchar_t* cls, const wchar_t* text, DWORD style, DWORD ex, int top,
                        int height, int id) {
    const HWND h = CreateWindowExW(
        ex, cls, text, WS_CHILD | WS_VISIBLE | style, px(kMargin), px(top), px(width), px(height),
        hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return h;
  };
  // The label comes right before its text box, as Windows looks for a text box's name.
  (void)make(L"STATIC", L"&Find a setting:", SS_LEFT, 0, kMargin, kLine - 60, 0);
  edit_ = make(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kMargin + kLine, kLine,
               kEditId);
  count_ = make(L"STATIC", CountText(0, false).c_str(), SS_LEFT | SS_NOPREFIX, 0,
                kMargin + 2 * kLine + 60, kLine - 60, 0);
  list_ = make(L"LISTBOX", L"", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
               WS_EX_CLIENTEDGE, kMargin + 3 * kLine, kPlace.height - 4 * kLine - kMargin, kListId);
  MakeAccessible(edit_, [] { return Facts(L"Find a setting", ROLE_SYSTEM_TEXT); });
  MakeAccessible(list_, [] { return Facts(L"Settings found", ROLE_SYSTEM_LIST); });
  // The count's handle is copied into the callback, which reads the label's present text each time
  // it is asked, so its accessible name follows each Search.
  const HWND count = count_;
  MakeAccessible(count_, [count] { return Facts(TextOf(count), ROLE_SYSTEM_STATICTEXT); });
}

FindBox::~FindBox() {
  if (hwnd_ != nullptr && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void FindBox::Open() {
  if (hwnd_ == nullptr) return;
  // Remembered only on the step from hidden to shown: the box's own text is not a child of the
  // owner, so opening an open box would otherwise lose the focus to give back.
  if (!IsWindowVisible(hwnd_)) {
    const HWND focus = GetFocus();
    give_back_ = focus != nullptr && IsChild(owner_, focus) ? focus : nullptr;
  }
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  SetFocus(edit_);
  // Selects the whole text, so typing replaces the last search.
  SendMessageW(edit_, EM_SETSEL, 0, -1);
}

void FindBox::Close(bool restore_focus) {
  if (hwnd_ == nullptr || !IsWindowVisible(hwnd_)) return;
  ShowWindow(hwnd_, SW_HIDE);
  // Activation goes back to the owner even when no focus is given back.
  SetActiveWindow(owner_);
  if (restore_focus && give_back_ != nullptr && IsWindow(give_back_)) SetFocus(give_back_);
}

const tweaks::Setting* FindBox::Next() {
  if (found_.empty()) return nullptr;
  // Goes round: with three found and shown_ at 2, the next is found_[0].
  shown_ = (shown_ + 1) % found_.size();
  return found_[shown_];
}

void FindBox::Search() {
  const std::wstring query = TextOf(edit_);
  found_ = search_.Find(query);
  shown_ = 0;
  // Redrawing is off while the list is refilled, then turned back on, and the whole list is
  // invalidated once.
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  for (const tweaks::Setting* s : found_) {
    const std::wstring line =
        std::wstring(s->caption) + L"  \u2013  " + std::wstring(tweaks::PageCaption(s->page));
    SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  // The first result is selected, so Enter alone shows it.
  if (!found_.empty()) SendMessageW(list_, LB_SETCURSEL, 0, 0);
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, TRUE);
  SetWindowTextW(count_, CountText(found_.size(), !query.empty()).c_str());
  // A screen reader says the new count without the focus leaving the text.
  TellLiveChange(count_);
}

void FindBox::Choose() {
  const LRESULT index = SendMessageW(list_, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL gives LB_ERR (-1) with nothing selected; the upper bound also guards a list out
  // of step with found_.
  if (index < 0 || static_cast<std::size_t>(index) >= found_.size()) return;
  shown_ = static_cast<std::size_t>(index);
  Close(false);
  if (on_show) on_show(*found_[shown_]);
}

bool FindBox::PreTranslate(const MSG& msg) {
  // Only key-downs aimed at the box or one of its controls are taken; everything else goes on to
  // the usual dispatch.
  if (hwnd_ == nullptr || msg.message != WM_KEYDOWN ||
      (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) {
    return false;
  }
  switch (msg.wParam) {
    case VK_ESCAPE:
      Close();
      return true;
    case VK_RETURN:
      Choose();
      return true;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      // In the list itself these keys work as usual. From the text box they are sent to the list,
      // which moves its selection while the focus stays in the text.
      if (msg.hwnd != edit_) return false;
      SendMessageW(list_, WM_KEYDOWN, msg.wParam, msg.lParam);
      return true;
    case VK_F3:
      // The key is taken even when the last search found nothing.
      if (const tweaks::Setting* next = Next()) {
        Close(false);
        if (on_show) on_show(*next);
      }
      return true;
    default:
      return false;
  }
}

LRESULT FindBox::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      // Every change of the text searches again at once.
      if (LOWORD(wp) == kEditId && HIWORD(wp) == EN_CHANGE) Search();
      if (LOWORD(wp) == kListId && HIWORD(wp) == LBN_DBLCLK) Choose();
      if (LOWORD(wp) == IDCANCEL) Close();
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    default:
      return DefWindowProcW(hwnd_, msg, wp, lp);
  }
}

}  // namespace mf::ui
