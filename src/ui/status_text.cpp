#include "ui/status_text.h"

namespace mf::ui {

void StatusText::BeginChange(std::wstring hint) {
  changing_ = true;
  change_hint_ = std::move(hint);
}

std::wstring StatusText::Report(const std::wstring& message) {
  // The hint was about the change before: a refusal or another command's outcome ends it.
  shown_hint_.clear();
  return message;
}

std::wstring StatusText::News(const std::wstring& note) {
  if (changing_ || note.empty() || shown_hint_.empty()) return Report(note);
  return note + L"\r\n" + shown_hint_;
}

std::wstring StatusText::Clear() {
  shown_hint_ = changing_ ? change_hint_ : std::wstring();
  return shown_hint_;
}

}  // namespace mf::ui
