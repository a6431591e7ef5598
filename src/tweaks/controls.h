// Window-system-free models of the page controls, carrying the event rules the pages
// rely on:
// - a change made by code runs the control's handler at once, nested in the code that
//   made it, and setting what the control already holds runs nothing; loaders therefore
//   write back whatever they change;
// - a change made by the user runs the handler too, and when the handler's registry
//   change is refused the control returns to what it held and the status line says why.
// The Win32 view only mirrors these models: it forwards user input and copies every
// change back to its window through `on_view`.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tweaks/status.h"

namespace mf::tweaks {

class CheckBox;
class TextBox;
class ScrollBar;
class Button;
class CheckedList;

// Does what fits each kind of control, for code that holds a control of any kind (a view
// that makes the window of each kind).
class ControlVisitor {
 public:
  virtual ~ControlVisitor() = default;
  virtual void Visit(CheckBox& box) = 0;
  virtual void Visit(TextBox& box) = 0;
  virtual void Visit(ScrollBar& bar) = 0;
  virtual void Visit(Button& button) = 0;
  virtual void Visit(CheckedList& list) = 0;
};

// Shared parts: the caption the status line names, the status line, and the view hook.
class Control {
 public:
  explicit Control(std::wstring_view setting = {}) : setting_(setting) {}
  Control(const Control&) = default;
  Control(Control&&) = default;
  Control& operator=(const Control&) = default;
  Control& operator=(Control&&) = default;
  virtual ~Control() = default;
  // Calls the visitor's Visit for this control's kind.
  virtual void Accept(ControlVisitor& visitor) = 0;
  void Attach(StatusSink* status) noexcept { status_ = status; }
  [[nodiscard]] std::wstring_view setting() const noexcept { return setting_; }
  [[nodiscard]] bool enabled() const noexcept { return enabled_; }
  void SetEnabled(bool enabled);

  std::function<void()> on_view;  // called after every change of state

 protected:
  void Changed() const {
    if (on_view) on_view();
  }
  void Tell(const HandlerResult& r) const { tweaks::Tell(status_, setting_, r); }
  void TellAs(std::wstring_view setting, const HandlerResult& r) const {
    tweaks::Tell(status_, setting, r);
  }

 private:
  std::wstring setting_;
  StatusSink* status_ = nullptr;
  bool enabled_ = true;
};

// A check box: Value 0 unchecked, 1 checked, 2 grayed. Only 1 counts as checked.
class CheckBox final : public Control {
 public:
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
  using Handler = std::function<HandlerResult()>;
  using Control::Control;

  [[nodiscard]] int value() const noexcept { return value_; }
  [[nodiscard]] bool checked() const noexcept { return value_ == 1; }
  // A change by code: runs the Click handler when the state changes; its refusals are
  // not reported and the box keeps the state it was given.
  void Set(int value);
  // A click or the space bar: alternates 0 and 1 and runs the handler; a refused
  // change puts the previous state back without running the handler again.
  void Click();

  Handler on_click;

 private:
  int value_ = 0;
};

// A text box. Its Change handler runs on every change of its text, typed or set by code.
class TextBox final : public Control {
 public:
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
  using Handler = std::function<HandlerResult()>;
  using Control::Control;

  [[nodiscard]] const std::wstring& text() const noexcept { return text_; }
  void Set(std::wstring_view text);
  // Typing: the text stays as typed even when the change it causes is refused.
  void Type(std::wstring_view text);

  Handler on_change;

 private:
  std::wstring text_;
};

// A vertical scroll bar whose top end is `max`.
class ScrollBar final : public Control {
 public:
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
  using Handler = std::function<HandlerResult()>;
  ScrollBar(std::wstring_view setting, int min, int max, int position)
      : Control(setting), min_(min), max_(max), position_(position) {}

  [[nodiscard]] int position() const noexcept { return position_; }
  [[nodiscard]] int min() const noexcept { return min_; }
  [[nodiscard]] int max() const noexcept { return max_; }
  // A change by code; a position outside the range is ignored.
  void Set(int position);
  // An arrow click or a drag, already clamped to the range by the caller or here. A
  // refused change returns the bar to where it stood, without running the handler.
  void Scroll(int position);

  Handler on_change;

 private:
  int min_;
  int max_;
  int position_;
};

// A push button.
class Button final : public Control {
 public:
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
  using Handler = std::function<HandlerResult()>;
  using Control::Control;
  void Press();

  Handler on_press;
};

// A list with a check mark before each item, in a fixed order.
class CheckedList final : public Control {
 public:
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
  using Handler = std::function<HandlerResult(std::size_t item)>;
  CheckedList(std::wstring_view setting, std::vector<std::wstring> items);

  [[nodiscard]] std::size_t size() const noexcept { return items_.size(); }
  [[nodiscard]] const std::wstring& item(std::size_t i) const { return items_.at(i); }
  [[nodiscard]] bool checked(std::size_t i) const { return marks_.at(i); }
  // A change by code: runs the ItemCheck handler for that item when its mark changes.
  void Set(std::size_t i, bool checked);
  // A user's change of one mark. A disabled list accepts none; a refused change puts the
  // mark back. The status line names the item.
  void Toggle(std::size_t i);

  Handler on_item_check;

 private:
  std::vector<std::wstring> items_;
  std::vector<bool> marks_;
};

}  // namespace mf::tweaks
