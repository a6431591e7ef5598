/*
 * Draws a page's group box and hosts the page's controls, binding each control window to its model
 * through a ModelView made by a visitor. A model's changes arrive through its on_view and are
 * copied into the window by Mirror, with mirroring_ raised so that the notifications this sets off
 * are not taken for user input. User input arrives as WM_COMMAND, WM_VSCROLL or WM_NOTIFY, is
 * matched by window handle in children_, and reaches the view between UserChange(name) and
 * UserChange({}). Besides page controls, the frame holds status texts, buttons, marks, pictures
 * and navigation items, and it draws a timed outline around a control that the find box shows.
 * Tooltips are kept in tips_ and attached only once enabled.
 */
#include "ui/frame_win32.h"

#include <commctrl.h>
#include <windowsx.h>

#include <oleacc.h>

#include <algorithm>

#include "registry/unique_handles_win32.h"
#include "ui/accessible_win32.h"
#include "ui/page_control_win32.h"
#include "ui/setting_facts_win32.h"
#include "ui/units.h"
#include "ui/window_class_win32.h"

namespace mf::ui {
namespace {

constexpr wchar_t kFrameClass[] = L"MarrowfenFrame";
// Page controls get ids counted up from here by the number of children that already exist.
constexpr int kFirstId = 1000;
// How long a control that the find box shows stays marked.
constexpr UINT_PTR kMarkTimer = 1;
// The outline around a marked control is taken away by this timer after 2 seconds.
constexpr UINT kMarkTime = 2000;  // ms

// The role each kind of page control has for assistive technology.
long RoleOf(tweaks::ControlType type) {
  switch (type) {
    case tweaks::ControlType::CheckBox:
      return ROLE_SYSTEM_CHECKBUTTON;
    case tweaks::ControlType::TextBox:
      return ROLE_SYSTEM_TEXT;
    case tweaks::ControlType::Button:
      return ROLE_SYSTEM_PUSHBUTTON;
    case tweaks::ControlType::Label:
      return ROLE_SYSTEM_STATICTEXT;
    case tweaks::ControlType::ScrollBar:
      return ROLE_SYSTEM_SCROLLBAR;
    case tweaks::ControlType::CheckedList:
      return ROLE_SYSTEM_LIST;
  }
  // A value outside the enum gives 0, which is no role.
  return 0;
}
// Posted when a text box lost the focus (lParam: the box), to be looked at once the focus
// has settled on its new window.
constexpr UINT kLeftTextBox = WM_APP + 1;

// Sized from the reported length plus the terminator, then cut to what was copied.
std::wstring TextOf(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  const int n = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
  return text;
}

// The spec's colour is 0xRRGGBB, while RGB takes the three bytes separately, so 0x336699 becomes
// RGB(0x33, 0x66, 0x99).
COLORREF ColourOf(std::uint32_t rgb) {
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The model's value 1 is checked and 2 is indeterminate; any other value is unchecked.
WPARAM CheckStateOf(int value) {
  switch (value) {
    case 1:
      return BST_CHECKED;
    case 2:
      return BST_INDETERMINATE;
    default:
      return BST_UNCHECKED;
  }
}

// Every click on an item's check box toggles it, as on a check box button. Some list
// views take the second of two quick clicks as a double click and toggle nothing, so a
// double click on a check box is handed on as the click it is.
LRESULT CALLBACK CheckedListProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                 DWORD_PTR /*data*/) {
  if (msg == WM_LBUTTONDBLCLK) {
    LVHITTESTINFO hit{};
    hit.pt = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    // Only a hit on the state image (the check box) becomes a click; a double click on an item's
    // text keeps its meaning.
    if (ListView_HitTest(hwnd, &hit) >= 0 && (hit.flags & LVHT_ONITEMSTATEICON) != 0) {
      msg = WM_LBUTTONDOWN;
    }
  } else if (msg == WM_NCDESTROY) {
    // The subclass is taken off as the window goes, with the same id it was set with (0).
    RemoveWindowSubclass(hwnd, &CheckedListProc, id);
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

// Owned one per bound page control by its Child. A view keeps a reference to its frame and reaches
// the frame's private state only through the protected helpers below, so a view must not outlive
// its frame.
class FrameView::ModelView {
 public:
  explicit ModelView(FrameView& frame) : frame_(frame) {}
  ModelView(const ModelView&) = delete;
  ModelView& operator=(const ModelView&) = delete;
  ModelView(ModelView&&) = delete;
  ModelView& operator=(ModelView&&) = delete;
  virtual ~ModelView() = default;

  // Fills the control's new window from the model.
  virtual void Prepare(HWND /*control*/) {}
  // Copies the model's state into the window.
  virtual void Mirror(HWND control) = 0;
  // Whether a WM_COMMAND code from the window is a user's change of the control.
  [[nodiscard]] virtual bool Changes(UINT code) const { return code == BN_CLICKED; }
  // Makes the user's change of the control in its model, which runs its handler.
  virtual void Change(HWND /*control*/) {}
  // A scroll bar's WM_VSCROLL code.
  virtual void Scroll(HWND /*control*/, UINT /*code*/) {}
  // A WM_NOTIFY from the window.
  virtual LRESULT Notify(NMHDR& /*header*/) { return 0; }
  // The user left the control: a text box shows what its page has stored.
  virtual void ShowStored(tweaks::Page& /*page*/) {}

 protected:
  // What the views need of their frame.
  void UserChange(std::wstring_view name) const { frame_.UserChange(name); }
  [[nodiscard]] FrameView& frame() const noexcept { return frame_; }
  // True while the frame is copying model state into windows; notifications raised then are not
  // user changes.
  [[nodiscard]] bool mirroring() const noexcept { return frame_.mirroring_ > 0; }
  void MirrorAgain(HWND control) const {
    // Copies the model back into the window, so a change the model did not take is undone on
    // screen.
    if (Child* child = frame_.Find(control)) frame_.Mirror(*child);
  }
  void EmptyUndoBefore(HWND button) const {
    // Only a text box directly before the button in children_ counts.
    if (const Child* box = frame_.TextBoxBefore(button)) {
      SendMessageW(box->hwnd, EM_EMPTYUNDOBUFFER, 0, 0);
    }
  }
  [[nodiscard]] const std::function<std::wstring(std::wstring_view)>& item_tip() const {
    return frame_.item_tip;
  }
  [[nodiscard]] const std::function<bool(std::wstring_view)>& item_greyed() const {
    return frame_.item_greyed;
  }
  [[nodiscard]] COLORREF GreyText() const { return frame_.look_.colours.Text(kMarkGrey); }

 private:
  FrameView& frame_;
};

// Defined here, after ModelView is complete, so that Child's view member can be made and
// destroyed.
FrameView::Child::Child() = default;
FrameView::Child::~Child() = default;

namespace {

class CheckBoxView final : public FrameView::ModelView {
 public:
  CheckBoxView(FrameView& frame, tweaks::CheckBox& box) : ModelView(frame), box_(box) {}
  // The window's state follows the model's value through CheckStateOf, including the indeterminate
  // state.
  void Mirror(HWND control) override {
    SendMessageW(control, BM_SETCHECK, CheckStateOf(box_.value()), 0);
  }
  // The window's own state is not read: the model's Click decides the new value.
  void Change(HWND /*control*/) override { box_.Click(); }

 private:
  tweaks::CheckBox& box_;
};

class TextBoxView final : public FrameView::ModelView {
 public:
  TextBoxView(FrameView& frame, tweaks::TextBox& box) : ModelView(frame), box_(box) {}
  void Prepare(HWND control) override { SetWindowTextW(control, box_.text().c_str()); }
  void Mirror(HWND control) override {
    // Only a text that differs is written, since setting the text resets the caret while the user
    // types.
    if (TextOf(control) != box_.text()) SetWindowTextW(control, box_.text().c_str());
  }
  [[nodiscard]] bool Changes(UINT code) const override { return code == EN_CHANGE; }
  // Every EN_CHANGE passes the whole text to the model, so the model sees each keystroke.
  void Change(HWND control) override { box_.Type(TextOf(control)); }
  // Called once the focus has left the box: the page shows what it has stored for the box.
  void ShowStored(tweaks::Page& page) override { page.ShowStored(box_); }

 private:
  tweaks::TextBox& box_;
};

class ScrollBarView final : public FrameView::ModelView {
 public:
  ScrollBarView(FrameView& frame, tweaks::ScrollBar& bar) : ModelView(frame), bar_(bar) {}
  // The window's range equals the model's; positions are turned upside down in Mirror and Scroll.
  void Prepare(HWND control) override {
    SetScrollRange(control, SB_CTL, bar_.min(), bar_.max(), FALSE);
  }
  // For example, with min 0, max 100 and position 70, the thumb goes to window position 30, near
  // the top.
  void Mirror(HWND control) override {
    // The top end is the largest value.
    SetScrollPos(control, SB_CTL, bar_.max() - bar_.position() + bar_.min(), TRUE);
  }
  void Scroll(HWND control, UINT code) override;

 private:
  tweaks::ScrollBar& bar_;
};

// Up moves toward the top, which is the larger value, so a line up adds 1 and a page up adds 10.
// The model is given the target, and OnScroll mirrors the result afterwards.
void ScrollBarView::Scroll(HWND control, UINT code) {
  const int pos = bar_.position();
  switch (code) {
    case SB_LINEUP:
      bar_.Scroll(pos + 1);
      break;
    case SB_LINEDOWN:
      bar_.Scroll(pos - 1);
      break;
    case SB_PAGEUP:
      bar_.Scroll(pos + 10);
      break;
    case SB_PAGEDOWN:
      bar_.Scroll(pos - 10);
      break;
    case SB_TOP:
      bar_.Scroll(bar_.max());
      break;
    case SB_BOTTOM:
      bar_.Scroll(bar_.min());
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(control, SB_CTL, &info);
      // The track position is a window position turned back: with min 0 and max 100, a thumb at 30
      // scrolls the model to 70.
      bar_.Scroll(bar_.max() - info.nTrackPos + bar_.min());
      break;
    }
    default:
      break;
  }
}

class ButtonView final : public FrameView::ModelView {
 public:
  ButtonView(FrameView& frame, tweaks::Button& button) : ModelView(frame), button_(button) {}
  void Mirror(HWND /*control*/) override {}
  void Change(HWND control) override {
    button_.Press();
    // What the box before it held is not stored: its own undo must not bring it back.
    EmptyUndoBefore(control);
  }

 private:
  tweaks::Button& button_;
};

class CheckedListView final : public FrameView::ModelView {
 public:
  CheckedListView(FrameView& frame, tweaks::CheckedList& list) : ModelView(frame), list_(list) {}
  void Prepare(HWND control) override;
  // Only items whose mark differs are set; each set raises LVN_ITEMCHANGED, which Notify ignores
  // while mirroring.
  void Mirror(HWND control) override {
    for (std::size_t i = 0; i < list_.size(); ++i) {
      const int index = static_cast<int>(i);
      if ((ListView_GetCheckState(control, index) != 0) != list_.checked(i)) {
        ListView_SetCheckState(control, index, list_.checked(i) ? TRUE : FALSE);
      }
    }
  }
  LRESULT Notify(NMHDR& header) override;

 private:
  LRESULT InfoTip(NMLVGETINFOTIPW& tip) const;
  tweaks::CheckedList& list_;
};

void CheckedListView::Prepare(HWND control) {
  // LVS_EX_INFOTIP makes the list ask for tips through LVN_GETINFOTIPW; CheckedListProc is
  // attached so that double clicks on check boxes toggle too.
  ListView_SetExtendedListViewStyle(control,
                                    LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
  SetWindowSubclass(control, &CheckedListProc, 0, 0);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  RECT r{};
  GetClientRect(control, &r);
  // One column as wide as the client less a vertical scroll bar's width.
  column.cx = r.right - GetSystemMetrics(SM_CXVSCROLL);
  ListView_InsertColumn(control, 0, &column);
  for (std::size_t i = 0; i < list_.size(); ++i) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(i);
    // The list view copies the text on insert; the const_cast only meets LVITEMW's type.
    item.pszText = const_cast<wchar_t*>(list_.item(i).c_str());
    ListView_InsertItem(control, &item);
  }
}

LRESULT CheckedListView::InfoTip(NMLVGETINFOTIPW& tip) const {
  // No tip is given without item_tip, for an index outside the list, or without a buffer to fill.
  if (!item_tip() || tip.iItem < 0 || static_cast<std::size_t>(tip.iItem) >= list_.size() ||
      tip.pszText == nullptr || tip.cchTextMax <= 0) {
    return 0;
  }
  const std::wstring text = item_tip()(list_.item(static_cast<std::size_t>(tip.iItem)));
  // One place is kept for the terminator: with cchTextMax 80, at most 79 characters are copied.
  const auto room = static_cast<std::size_t>(tip.cchTextMax - 1);
  const std::size_t n = std::min(text.size(), room);
  text.copy(tip.pszText, n);
  tip.pszText[n] = L'\0';
  return 0;
}

LRESULT CheckedListView::Notify(NMHDR& header) {
  if (header.code == NM_CUSTOMDRAW) {
    auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(header);
    // Per-item drawing notifications are asked for only when item_greyed is set.
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return item_greyed() ? CDRF_NOTIFYITEMDRAW : 0;
    const auto index = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && item_greyed() && index < list_.size() &&
        item_greyed()(list_.item(index))) {
      draw.clrText = GreyText();
    }
    return CDRF_DODEFAULT;
  }
  if (header.code == LVN_GETINFOTIPW) return InfoTip(reinterpret_cast<NMLVGETINFOTIPW&>(header));
  if (header.code != LVN_ITEMCHANGED || mirroring()) return 0;
  const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
  if ((change.uChanged & LVIF_STATE) == 0 || change.iItem < 0) return 0;
  const UINT before = change.uOldState & LVIS_STATEIMAGEMASK;
  const UINT after = change.uNewState & LVIS_STATEIMAGEMASK;
  // State image 0 means no check box yet, as for an item just inserted; 1 is unchecked and 2 is
  // checked.
  if (before == after || before == 0) return 0;  // not a check mark change
  const auto index = static_cast<std::size_t>(change.iItem);
  const bool marked = after == INDEXTOSTATEIMAGEMASK(2);
  // The model is toggled only when the window's new mark differs from it, and the change is named
  // by the item's text.
  if (list_.checked(index) != marked) {
    UserChange(list_.item(index));
    list_.Toggle(index);
    UserChange({});
  }
  MirrorAgain(header.hwndFrom);  // a refused or disabled change puts the mark back
  return 0;
}

// Makes the view of a model of any kind.
class ViewMaker final : public tweaks::ControlVisitor {
 public:
  // Used once per model in AddPage: Accept calls the matching Visit, which leaves the new view in
  // `made`.
  explicit ViewMaker(FrameView& frame) : frame_(frame) {}
  void Visit(tweaks::CheckBox& box) override { made = std::make_unique<CheckBoxView>(frame_, box); }
  void Visit(tweaks::TextBox& box) override { made = std::make_unique<TextBoxView>(frame_, box); }
  void Visit(tweaks::ScrollBar& bar) override {
    made = std::make_unique<ScrollBarView>(frame_, bar);
  }
  void Visit(tweaks::Button& button) override {
    made = std::make_unique<ButtonView>(frame_, button);
  }
  void Visit(tweaks::CheckedList& list) override {
    made = std::make_unique<CheckedListView>(frame_, list);
  }
  std::unique_ptr<FrameView::ModelView> made;

 private:
  FrameView& frame_;
};

}  // namespace

// The frame object itself is passed with CreateWindowExW, so this class's messages reach it.
void FrameView::Register(HINSTANCE instance) {
  (void)RegisterChildClass(instance, &ObjectWindowProc<FrameView>, kFrameClass, IDC_ARROW);
}

FrameView::FrameView(HWND parent, const tweaks::Rect& rect, std::wstring_view caption, Look& look,
                     bool visible)
    : caption_(caption), look_(look) {
  // The rect is in twips and is placed at the look's DPI.
  const RECT r = Place(rect);
  hwnd_ =
      CreateWindowExW(WS_EX_CONTROLPARENT, kFrameClass, caption_.c_str(),
                      WS_CHILD | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0), r.left, r.top,
                      r.right - r.left, r.bottom - r.top, parent, nullptr,
                      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), this);
  // The name and role are read each time they are asked for, so a later SetAccessibleName takes
  // effect. By default they are the caption and a grouping role.
  MakeAccessible(hwnd_, [this] {
    return Facts(accessible_name_.empty() ? caption_ : accessible_name_,
                 accessible_role_ != 0 ? accessible_role_ : ROLE_SYSTEM_GROUPING);
  });
}

void FrameView::SetAccessibleName(std::wstring name, long role) {
  accessible_name_ = std::move(name);
  accessible_role_ = role;
}

void FrameView::AddAccessibleMark(HWND control, const std::wstring& note) {
  Child* child = Find(control);
  // Nothing is added for an unknown control, an empty note, or a note already found within the
  // marks, so each note appears once; notes are separated by spaces.
  if (child == nullptr || note.empty() || child->marks.find(note) != std::wstring::npos) return;
  if (!child->marks.empty()) child->marks += L" ";
  child->marks += note;
}

std::wstring FrameView::ToolTipOf(HWND control) const {
  for (const Tip& tip : tips_) {
    if (tip.control == control) return tip.text;
  }
  return {};
}

// A page control's name is its caption; a text box, its number box and scroll bar and a "Set"
// button are named by their setting, whose label stands apart from them.
void FrameView::MakePageControlAccessible(Child& child) {
  // The Child's address stays valid after it moves into children_, because children_ holds it
  // through unique_ptr and the object itself never moves.
  Child* const raw = &child;
  MakeAccessible(child.hwnd, [this, raw] {
    AccessibleFacts facts;
    facts.role = RoleOf(raw->type);
    const tweaks::Setting* setting = SettingOfName(raw->name);
    const std::wstring text = TextOf(raw->hwnd);
    switch (raw->type) {
      case tweaks::ControlType::CheckBox: {
        facts.name = text;
        const LRESULT check = SendMessageW(raw->hwnd, BM_GETCHECK, 0, 0);
        if (check == BST_CHECKED) facts.add_state = STATE_SYSTEM_CHECKED;
        if (check == BST_INDETERMINATE) facts.add_state = STATE_SYSTEM_MIXED;
        // Checked is taken away unless the box is checked, so an indeterminate box is not also
        // reported as checked.
        facts.remove_state = check == BST_CHECKED ? 0 : STATE_SYSTEM_CHECKED;
        break;
      }
      case tweaks::ControlType::Button:
        // A button is named by its own caption followed by its setting's: "Set" for a setting
        // captioned X gives "Set X".
        facts.name = setting != nullptr ? text + L" " + std::wstring(setting->caption) : text;
        break;
      case tweaks::ControlType::TextBox:
        // A text box also reports its text as its value.
        facts.value = text;
        [[fallthrough]];
      case tweaks::ControlType::ScrollBar:
        facts.name = setting != nullptr ? std::wstring(setting->caption) : text;
        break;
      case tweaks::ControlType::CheckedList:
        facts.name = L"Specific Buttons: tool-bar buttons";
        break;
      case tweaks::ControlType::Label:
        facts.name = text;
        break;
    }
    // A control with neither text nor setting falls back to its spec's name.
    if (facts.name.empty()) facts.name = raw->name;
    facts.description = raw->marks;
    // Marks come first, then the tooltip on a new line.
    if (const std::wstring tip = ToolTipOf(raw->hwnd); !tip.empty()) {
      facts.description += (facts.description.empty() ? L"" : L"\n") + tip;
    }
    return facts;
  });
}

// One control is marked at a time: setting the same timer id again restarts the 2 seconds for the
// newly marked control.
void FrameView::Mark(HWND control) {
  marked_ = control;
  Redraw();
  SetTimer(hwnd_, kMarkTimer, kMarkTime, nullptr);
}

void FrameView::Show(bool visible) const {
  ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE);
}

// Left and width are converted separately, so the right edge is the rounded left plus the rounded
// width.
RECT FrameView::Place(const tweaks::Rect& rect) const {
  const int dpi = look_.dpi();
  const int left = TwipsToPixels(rect.left, dpi);
  const int top = TwipsToPixels(rect.top, dpi);
  return {left, top, left + TwipsToPixels(rect.width, dpi), top + TwipsToPixels(rect.height, dpi)};
}

FrameView::Child* FrameView::Find(HWND hwnd) {
  for (auto& c : children_) {
    if (c->hwnd == hwnd) return c.get();
  }
  return nullptr;
}

// Records the page, then for each binding makes the window, a view for a bound model only, the
// tooltip and accessibility, and then mirrors the model once.
void FrameView::AddPage(tweaks::Page& page) {
  page_ = &page;
  ++mirroring_;  // creation notifications are not user input
  for (const auto& binding : page.bindings()) {
    const tweaks::ControlSpec& spec = *binding.spec;
    auto child = std::make_unique<Child>();
    child->name.assign(spec.name);
    child->type = spec.type;
    child->model = binding.model;
    child->spec = &spec;
    child->text = ColourOf(spec.text_rgb);
    child->page_label = spec.type == tweaks::ControlType::Label;
    // Ids count children_ at this point, including any children added before the page.
    child->hwnd =
        CreatePageControl(hwnd_, spec, look_.fonts, kFirstId + static_cast<int>(children_.size()));
    if (binding.model != nullptr) {
      ViewMaker maker(*this);
      // The visitor picks the view type from the model's own type.
      binding.model->Accept(maker);
      child->view = std::move(maker.made);
      child->view->Prepare(child->hwnd);
    }
    if (!spec.tooltip.empty()) SetToolTip(child->hwnd, std::wstring(spec.tooltip));
    Child* raw = child.get();
    MakePageControlAccessible(*raw);
    children_.push_back(std::move(child));
    if (raw->model != nullptr) {
      // The callback holds `this` and the Child, so it must not run once the frame is gone.
      raw->model->on_view = [this, raw] { Mirror(*raw); };
      // Mirror also enables or disables the window from the model.
      Mirror(*raw);
    }
  }
  // Runs only once every control exists, since it pairs neighbours and moves labels.
  SeatSpinArrows();
  --mirroring_;
}

// The layout's twips put the bar one pixel into the box and the "%" into the bar, and
// rounding each edge on its own lets the bar end below the box at some DPIs.
void FrameView::SeatSpinArrows() {
  const auto place_of = [this](HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  // A scroll bar right after a text box in children_ is that box's spin arrows. It is placed
  // against the box's right edge with the box's top and height, and its own width comes from the
  // spec.
  for (std::size_t i = 1; i < children_.size(); ++i) {
    const Child& bar = *children_[i];
    const Child& box = *children_[i - 1];
    if (bar.type != tweaks::ControlType::ScrollBar || box.type != tweaks::ControlType::TextBox) {
      continue;
    }
    const RECT b = place_of(box.hwnd);
    const int width = TwipsToPixels(bar.spec->rect.width, look_.dpi());
    SetWindowPos(bar.hwnd, nullptr, b.right, b.top, width, b.bottom - b.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // 2 pixels at 96 DPI, 3 at 144.
    const int gap = MulDiv(2, look_.dpi(), 96);
    const tweaks::Rect& twips = bar.spec->rect;
    for (const auto& other : children_) {
      const tweaks::Rect& r = other->spec != nullptr ? other->spec->rect : tweaks::Rect{};
      // A label on the bar's top row whose left edge lies inside the bar's twips, such as the "%",
      // is moved just right of the bar and keeps its own top.
      if (other->type != tweaks::ControlType::Label || other->spec == nullptr ||
          r.top != twips.top || r.left <= twips.left || r.left >= twips.left + twips.width) {
        continue;
      }
      const RECT label = place_of(other->hwnd);
      SetWindowPos(other->hwnd, nullptr, b.right + width + gap, label.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

void FrameView::AttachToolTip(const Tip& tip) {
  // The tooltip window is made with the first tip. Each call first deletes the control's tool, so
  // a changed or cleared text is handled the same way.
  if (tooltip_ == nullptr) {
    tooltip_ = CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE)), nullptr);
    // Long texts wrap rather than run off the screen.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, MulDiv(400, look_.dpi(), 96));
  }
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // TTF_IDISHWND makes uId the control's handle; TTF_SUBCLASS lets the tooltip watch the control's
  // mouse messages itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = hwnd_;
  tool.uId = reinterpret_cast<UINT_PTR>(tip.control);
  SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  // An empty text leaves the control without a tool.
  if (tip.text.empty()) return;
  tool.lpszText = const_cast<wchar_t*>(tip.text.c_str());
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Kept in tips_ whether or not tooltips are on, so EnableToolTips can attach them later; an empty
// text for a control not yet listed is not kept.
void FrameView::SetToolTip(HWND control, std::wstring text) {
  auto tip = std::find_if(tips_.begin(), tips_.end(),
                          [control](const Tip& t) { return t.control == control; });
  if (tip == tips_.end()) {
    if (text.empty()) return;
    tip = tips_.insert(tips_.end(), {control, std::move(text)});
  } else {
    tip->text = std::move(text);
  }
  if (tooltips_enabled_) AttachToolTip(*tip);
}

// Attaches every stored tip once; later calls do nothing.
void FrameView::EnableToolTips() {
  if (tooltips_enabled_) return;
  tooltips_enabled_ = true;
  for (const Tip& tip : tips_) AttachToolTip(tip);
}

// Kept with its pixel place for Paint to draw; a picture is not a window.
void FrameView::AddPicture(const PictureLayout& picture) {
  drawn_.push_back({picture, Place(picture.rect)});
}

NavItem& FrameView::AddNavItem(const NavItemLayout& layout, bool tab_stop) {
  auto item = std::make_unique<NavItem>(hwnd_, layout, look_, tab_stop);
  // on_click is looked up at click time, so it may be set after the item is added.
  item->on_click = [this](std::wstring_view name) {
    if (on_click) on_click(name);
  };
  nav_items_.push_back(std::move(item));
  return *nav_items_.back();
}

// Returns the first visible, enabled tab stop among the frame's direct children in z-order, or
// null when there is none.
HWND FrameView::FirstTabStop() const {
  for (HWND h = GetWindow(hwnd_, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
    if ((GetWindowLongPtrW(h, GWL_STYLE) & WS_TABSTOP) != 0 && IsWindowVisible(h) &&
        IsWindowEnabled(h)) {
      return h;
    }
  }
  return nullptr;
}

// Only the child right after the text box counts, and only when it is a button.
FrameView::Child* FrameView::ButtonAfter(HWND text_box) {
  for (std::size_t i = 0; i + 1 < children_.size(); ++i) {
    if (children_[i]->hwnd == text_box && children_[i]->type == tweaks::ControlType::TextBox) {
      Child& next = *children_[i + 1];
      return next.type == tweaks::ControlType::Button ? &next : nullptr;
    }
  }
  return nullptr;
}

FrameView::Child* FrameView::TextBoxBefore(HWND button) {
  for (std::size_t i = 1; i < children_.size(); ++i) {
    if (children_[i]->hwnd == button && children_[i]->type == tweaks::ControlType::Button) {
      Child& before = *children_[i - 1];
      return before.type == tweaks::ControlType::TextBox ? &before : nullptr;
    }
  }
  return nullptr;
}

bool FrameView::PressButtonAfter(HWND text_box) {
  Child* next = ButtonAfter(text_box);
  // False when no enabled button with a view follows, as for a text box without a Set button.
  if (next == nullptr || next->view == nullptr || !IsWindowEnabled(next->hwnd)) return false;
  UserChange(next->name);
  next->view->Change(next->hwnd);  // presses it, and empties `text_box`'s undo
  UserChange({});
  return true;
}

// Runs from the posted message, once the focus has moved to its new window.
void FrameView::LeftTextBox(HWND text_box) {
  Child* child = Find(text_box);
  if (child == nullptr || child->view == nullptr || page_ == nullptr) return;
  const HWND focus = GetFocus();
  // Nothing happens when the focus stayed in the box or went outside this window's root window.
  if (focus == nullptr || focus == text_box || !IsChild(GetAncestor(hwnd_, GA_ROOT), focus)) {
    return;
  }
  const Child* button = ButtonAfter(text_box);
  // Moving from the box to its own Set button is not leaving it.
  if (button != nullptr && focus == button->hwnd) return;
  // Its own outcome on the status line, in place of an earlier change's hint.
  UserChange(child->name);
  child->view->ShowStored(*page_);
  UserChange({});
}

void FrameView::Redraw() const {
  // RDW_ALLCHILDREN repaints the controls too, and RDW_FRAME the non-client area.
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

// Keeps the new child in children_ so that Find and the colour handling see it. It has no view, so
// OnCommand only passes its clicks on to on_click.
HWND FrameView::AddChild(std::unique_ptr<Child> child, const wchar_t* window_class,
                         const std::wstring& text, DWORD style, const tweaks::Rect& rect, int id,
                         int hundredths_of_point) {
  const RECT r = Place(rect);
  child->hwnd = CreateWindowExW(
      0, window_class, text.c_str(), WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
      r.bottom - r.top, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE)), nullptr);
  SendMessageW(child->hwnd, WM_SETFONT,
               reinterpret_cast<WPARAM>(look_.fonts.Get(hundredths_of_point, false)), FALSE);
  const HWND hwnd = child->hwnd;
  children_.push_back(std::move(child));
  return hwnd;
}

HWND FrameView::AddText(const tweaks::Rect& rect, int hundredths_of_point, int id) {
  auto child = std::make_unique<Child>();
  // status: drawn in the status colour in WM_CTLCOLORSTATIC.
  child->status = true;
  // SS_EDITCONTROL: a word longer than the line (a folder's name) is broken, not cut off.
  return AddChild(std::move(child), L"STATIC", L"",
                  SS_LEFT | SS_NOPREFIX | SS_NOTIFY | SS_EDITCONTROL, rect, id,
                  hundredths_of_point);
}

HWND FrameView::AddButton(const tweaks::Rect& rect, std::wstring_view caption,
                          std::wstring_view name, int id) {
  auto child = std::make_unique<Child>();
  child->name.assign(name);
  child->type = tweaks::ControlType::Button;
  return AddChild(std::move(child), L"BUTTON", std::wstring(caption), WS_TABSTOP | BS_PUSHBUTTON,
                  rect, id, kPageFont);
}

// Takes a place in pixels, not twips; every mark has the id kMarkId.
HWND FrameView::AddMark(const RECT& place, const std::wstring& text, HICON icon) {
  auto child = std::make_unique<Child>();
  child->text = kMarkGrey;
  // An icon gives an icon static; otherwise a text static in the mark font.
  const DWORD style = icon != nullptr ? SS_ICON | SS_REALSIZECONTROL : SS_LEFT | SS_NOPREFIX;
  child->hwnd = CreateWindowExW(
      0, L"STATIC", icon != nullptr ? nullptr : text.c_str(), WS_CHILD | WS_VISIBLE | style,
      place.left, place.top, place.right - place.left, place.bottom - place.top, hwnd_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMarkId)),
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE)), nullptr);
  if (icon != nullptr) {
    SendMessageW(child->hwnd, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    // An icon static sizes itself to the picture: keep the place given.
    SetWindowPos(child->hwnd, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The picture has no text of its own: assistive technology reads it by the mark's text.
    MakeAccessible(child->hwnd, [text] { return Facts(text, ROLE_SYSTEM_GRAPHIC); });
  } else {
    SendMessageW(child->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(MarkFont()), FALSE);
  }
  const HWND hwnd = child->hwnd;
  children_.push_back(std::move(child));
  return hwnd;
}

HFONT FrameView::MarkFont() {
  return look_.fonts.Get(kPageFont, false);
}

// Status texts keep the status colour, since WM_CTLCOLORSTATIC tests status before the child's own
// colour.
void FrameView::GreyText(HWND control) {
  if (Child* child = Find(control)) {
    child->text = kMarkGrey;
    InvalidateRect(control, nullptr, TRUE);
  }
}

// Only page controls have a spec; texts, buttons and marks added otherwise are skipped.
void FrameView::ForEachPageControl(
    const std::function<void(HWND control, const tweaks::ControlSpec& spec)>& visit) const {
  for (const auto& child : children_) {
    if (child->spec != nullptr) visit(child->hwnd, *child->spec);
  }
}

void FrameView::UserChange(std::wstring_view name) const {
  if (on_user_change) on_user_change(name);
}

// mirroring_ is a count, so a Mirror inside AddPage's pass keeps input ignored until the outermost
// pass ends.
void FrameView::Mirror(Child& child) {
  ++mirroring_;
  EnableWindow(child.hwnd, child.model->enabled() ? TRUE : FALSE);
  child.view->Mirror(child.hwnd);
  --mirroring_;
}

void FrameView::OnCommand(HWND control, UINT code) {
  Child* child = Find(control);
  // Commands raised while mirroring come from the frame's own writes.
  if (child == nullptr || mirroring_ > 0) return;
  if (child->view == nullptr) {
    // STN_CLICKED and BN_CLICKED are both 0, so a click on a button from AddButton also reaches
    // on_click with its name.
    if (code == STN_CLICKED && on_click) on_click(child->name);
    return;
  }
  // The focus leaving a text box, or the "Set" button after it, is looked at once it has
  // settled; it changes nothing by itself.
  if (code == EN_KILLFOCUS && child->type == tweaks::ControlType::TextBox) {
    // lParam carries the box's handle to LeftTextBox.
    PostMessageW(hwnd_, kLeftTextBox, 0, reinterpret_cast<LPARAM>(control));
    return;
  }
  if (code == BN_KILLFOCUS && child->type == tweaks::ControlType::Button) {
    // Leaving the Set button counts as leaving its text box, which shows its stored value unless
    // the focus went back into the box.
    if (const Child* box = TextBoxBefore(control)) {
      PostMessageW(hwnd_, kLeftTextBox, 0, reinterpret_cast<LPARAM>(box->hwnd));
    }
    return;
  }
  // Only codes the view takes for a user's change reach the model: BN_CLICKED by default,
  // EN_CHANGE for a text box.
  if (!child->view->Changes(code)) return;
  UserChange(child->name);
  child->view->Change(control);
  UserChange({});
}

void FrameView::OnScroll(HWND control, UINT code) {
  Child* child = Find(control);
  if (child == nullptr || child->type != tweaks::ControlType::ScrollBar || child->view == nullptr) {
    return;
  }
  UserChange(child->name);
  child->view->Scroll(control, code);
  UserChange({});
  Mirror(*child);  // the bar always shows the model's position
}

LRESULT FrameView::OnNotify(NMHDR& header) {
  Child* child = Find(header.hwndFrom);
  if (child == nullptr || child->view == nullptr) return 0;
  return child->view->Notify(header);
}

// The menu of the page control under the pointer (a label too, which lets the click through
// to the frame), or of the control that has the focus when asked from the keyboard.
bool FrameView::OnContextMenu(HWND target, LPARAM at) {
  if (!on_menu) return false;
  // WM_CONTEXTMENU gives (-1, -1) when the menu is asked for from the keyboard.
  const bool keyboard = GET_X_LPARAM(at) == -1 && GET_Y_LPARAM(at) == -1;
  POINT screen{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  if (target == hwnd_ && !keyboard) {
    POINT client = screen;
    ScreenToClient(hwnd_, &client);
    // A click on the frame itself, which a label lets through, is resolved to the visible child
    // under the pointer.
    target = ChildWindowFromPointEx(hwnd_, client, CWP_SKIPINVISIBLE);
  }
  const Child* child = Find(target);
  if (child == nullptr || child->spec == nullptr) return false;
  if (keyboard) {
    RECT r{};
    GetWindowRect(target, &r);
    // From the keyboard the menu opens below the control, inset by half its height: a
    // 20-pixel-high control at left 100 gives x 110.
    screen = {r.left + (r.bottom - r.top) / 2, r.bottom};
  }
  on_menu(target, *child->spec, screen);
  return true;
}

void FrameView::Paint() {
  const win32::PaintDc paint(hwnd_);
  const HDC dc = paint.get();
  RECT client;
  GetClientRect(hwnd_, &client);
  const Colours& colours = look_.colours;
  FillRect(dc, &client, colours.WindowBrush());
  // The caption's font at 975 hundredths of a point; its line height sets where the border starts.
  const win32::Selected font(dc, look_.fonts.Get(975, true));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  RECT border = client;
  // The border starts half a line down, so the caption sits across its top edge.
  if (!caption_.empty()) border.top += metrics.tmHeight / 2;
  // Declared before its selection, so that it is deleted only once the selection has ended.
  const win32::UniquePen pen(CreatePen(PS_SOLID, 1, colours.border));
  const win32::Selected pen_selected(dc, pen.get());
  const win32::Selected no_brush(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, border.left, border.top, border.right, border.bottom);
  for (const Drawn& picture : drawn_) {
    const Rect& r = picture.layout.rect;
    DrawBitmap(dc,
               look_.pictures.Get(picture.layout.bitmap, TwipsToPixels(r.width, 96),
                                  TwipsToPixels(r.height, 96)),
               picture.place.left, picture.place.top);
  }
  if (marked_ != nullptr && IsWindowVisible(marked_)) {
    RECT mark{};
    GetWindowRect(marked_, &mark);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&mark), 2);
    // The outline sits 3 pixels outside the control at 96 DPI and is 2 pixels thick, drawn as
    // one-pixel frames going inwards.
    const int gap = MulDiv(3, look_.dpi(), 96);
    InflateRect(&mark, gap, gap);
    const win32::UniqueBrush brush(CreateSolidBrush(colours.status));
    for (int i = 0; i < MulDiv(2, look_.dpi(), 96); ++i) {
      FrameRect(dc, &mark, brush.get());
      InflateRect(&mark, -1, -1);
    }
  }
  if (!caption_.empty()) {
    SetBkColor(dc, colours.window);
    SetTextColor(dc, colours.text);
    // Opaque, so the caption's background covers the border line behind it.
    SetBkMode(dc, OPAQUE);
    const int pad = MulDiv(6, look_.dpi(), 96);
    // The caption starts two pads in from the left and is one line high.
    RECT text{client.left + 2 * pad, client.top, client.right - pad, client.top + metrics.tmHeight};
    const std::wstring padded = L" " + caption_ + L" ";
    DrawTextW(dc, padded.c_str(), -1, &text, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  }
}

LRESULT FrameView::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // No erasing: Paint fills the whole client area itself, so the background is not drawn
      // twice.
      return 1;
    case WM_COMMAND:
      OnCommand(reinterpret_cast<HWND>(lp), HIWORD(wp));
      return 0;
    case WM_VSCROLL:
      OnScroll(reinterpret_cast<HWND>(lp), LOWORD(wp));
      return 0;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<NMHDR*>(lp));
    case WM_TIMER:
      if (wp == kMarkTimer) {
        // The timer is killed at its first tick, so the mark is taken away once.
        KillTimer(hwnd_, kMarkTimer);
        marked_ = nullptr;
        Redraw();
      }
      return 0;
    case kLeftTextBox:
      LeftTextBox(reinterpret_cast<HWND>(lp));
      return 0;
    case WM_CONTEXTMENU:
      if (OnContextMenu(reinterpret_cast<HWND>(wp), lp)) return 0;
      return DefWindowProcW(hwnd_, msg, wp, lp);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      const auto dc = reinterpret_cast<HDC>(wp);
      const Child* child = Find(reinterpret_cast<HWND>(lp));
      const Colours& colours = look_.colours;
      COLORREF text = colours.text;
      // Status texts take the status colour, other children the colour of their own kind, and
      // windows the frame does not know the usual text colour.
      if (child != nullptr) text = child->status ? colours.status : colours.Text(child->text);
      SetTextColor(dc, text);
      SetBkColor(dc, colours.window);
      // A page's labels touch the edit boxes below them; drawn without a background they
      // leave the boxes' borders whole. Their text never changes, so nothing needs erasing.
      if (child != nullptr && child->model == nullptr &&
          child->type == tweaks::ControlType::Label && child->page_label) {
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
      }
      // Any other child gets the window brush, so its background matches the frame.
      return reinterpret_cast<LRESULT>(colours.WindowBrush());
    }
    default:
      return DefWindowProcW(hwnd_, msg, wp, lp);
  }
}

}  // namespace mf::ui
