// What the status line shows, given the window's reports and the changes the user makes:
// after a change that took effect but works only later, the line says when
// ("Takes effect at the next sign-in"), or that this Windows does not read it. A refusal or
// the outcome of another command replaces the hint; news that comes after the change (the
// first backup of the run) is shown with the hint under it.
#pragma once

#include <string>

namespace mf::ui {

class StatusText {
 public:
  // A change of a setting begins; `hint` is its effect hint, empty for one that takes
  // effect at once or for a control without a setting.
  void BeginChange(std::wstring hint);
  void EndChange() noexcept { changing_ = false; }

  // The line's text after a report (a refusal, an outcome), after news, or after the line is
  // cleared (a change took effect).
  [[nodiscard]] std::wstring Report(const std::wstring& message);
  [[nodiscard]] std::wstring News(const std::wstring& note);
  [[nodiscard]] std::wstring Clear();

  // The hint the line shows now, empty when it shows none.
  [[nodiscard]] const std::wstring& shown_hint() const noexcept { return shown_hint_; }

 private:
  bool changing_ = false;
  std::wstring change_hint_;  // of the change going on
  std::wstring shown_hint_;   // the hint on the line now
};

}  // namespace mf::ui
