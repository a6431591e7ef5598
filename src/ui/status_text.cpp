/*
 * Decides the status line's text: Clear shows the current change's hint while a change runs, and
 * Report keeps that hint under later news only when both fit.
 */
#include "ui/status_text.h"

namespace mf::ui {

void StatusText::BeginChange(std::wstring hint) {
  changing_ = true;
  change_hint_ = std::move(hint);
}

std::wstring StatusText::Report(const std::wstring& message) {
  // An empty message also drops the hint.
  if (changing_ || message.empty() || shown_hint_.empty()) {
    shown_hint_.clear();
    return message;
  }
  std::wstring both = message + L"\r\n" + shown_hint_;
  if (fits && !fits(both)) {
    shown_hint_.clear();
    return message;
  }
  return both;
}

std::wstring StatusText::Clear() {
  shown_hint_ = changing_ ? change_hint_ : std::wstring();
  return shown_hint_;
}

}  // namespace mf::ui
