// What the status line shows, given the window's reports and the changes the user makes:
// after a change that took effect but works only later, the line says when
// ("Takes effect at the next sign-in"). A refusal replaces the hint; news that comes after
// the change is shown with the hint under it when both fit the line, and alone otherwise.
#pragma once

#include <functional>
#include <string>

namespace mf::ui {

class StatusText {
 public:
  // A change of a setting begins; `hint` is its effect hint, empty for one that takes
  // effect at once or for a control without a setting.
  void BeginChange(std::wstring hint);
  void EndChange() noexcept { changing_ = false; }

  // The line's text after a report, or after the line is cleared (a change took effect).
  [[nodiscard]] std::wstring Report(const std::wstring& message);
  [[nodiscard]] std::wstring Clear();

  // Whether a text fits the line whole; without it every text is taken to fit.
  std::function<bool(const std::wstring&)> fits;

  // The hint the line shows now, empty when it shows none.
  [[nodiscard]] const std::wstring& shown_hint() const noexcept { return shown_hint_; }

 private:
  bool changing_ = false;
  std::wstring change_hint_;  // of the change going on
  std::wstring shown_hint_;   // the hint on the line now
};

}  // namespace mf::ui
