/*
 * Implements the two ways each control changes. A change by code through a Set method returns
 * early when nothing changes. Otherwise it updates state, calls Changed so on_view copies the
 * state to the window, then runs the handler and drops its result. A user change through Click,
 * Type, Scroll, Toggle or Press reports the handler's result to the status line, and Click, Scroll
 * and Toggle also undo the state when that result is not ok. Changed runs before the handler, so
 * the window already shows the new state while the handler writes.
 */
#include "tweaks/controls.h"

namespace mf::tweaks {

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Changed();
}

void CheckBox::Set(int value) {
  if (value == value_) return;
  value_ = value;
  Changed();
  if (on_click) (void)on_click();
}

void CheckBox::Click() {
  const int before = value_;
  // A grayed box (2) clicks to 1, just as an unchecked one does.
  value_ = before == 1 ? 0 : 1;
  Changed();
  const HandlerResult r = on_click ? on_click() : HandlerResult{};
  if (!r.ok()) {
    value_ = before;
    Changed();
  }
  Tell(r);
}

void TextBox::Set(std::wstring_view text) {
  if (text == text_) return;
  text_.assign(text);
  Changed();
  if (on_change) (void)on_change();
}

void TextBox::Type(std::wstring_view text) {
  if (text == text_) return;
  text_.assign(text);
  Changed();
  // A text without a handler saves nothing, so it neither reports nor clears anything.
  if (on_change) Tell(on_change());
}

void ScrollBar::Set(int position) {
  if (position == position_ || position < min_ || position > max_) return;
  position_ = position;
  Changed();
  if (on_change) (void)on_change();
}

void ScrollBar::Scroll(int position) {
  // Clamped before the equality test: with range 0 to 10 at position 10, a drag to 12 becomes 10
  // and runs nothing.
  if (position < min_) position = min_;
  if (position > max_) position = max_;
  if (position == position_) return;
  const int before = position_;
  position_ = position;
  Changed();
  const HandlerResult r = on_change ? on_change() : HandlerResult{};
  if (!r.ok()) {
    position_ = before;
    Changed();
  }
  Tell(r);
}

void Button::Press() {
  Tell(on_press ? on_press() : HandlerResult{});
}

CheckedList::CheckedList(std::wstring_view setting, std::vector<std::wstring> items)
    : Control(setting), items_(std::move(items)), marks_(items_.size(), false) {}

void CheckedList::Set(std::size_t i, bool checked) {
  if (i >= marks_.size() || marks_[i] == checked) return;
  marks_[i] = checked;
  Changed();
  if (on_item_check) (void)on_item_check(i);
}

void CheckedList::Toggle(std::size_t i) {
  // Set does not test enabled, so a loader can still change the marks of a disabled list.
  if (!enabled() || i >= marks_.size()) return;
  marks_[i] = !marks_[i];
  Changed();
  const HandlerResult r = on_item_check ? on_item_check(i) : HandlerResult{};
  if (!r.ok()) {
    marks_[i] = !marks_[i];
    Changed();
  }
  TellAs(items_[i], r);
}

}  // namespace mf::tweaks
