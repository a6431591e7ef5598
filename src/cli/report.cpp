/*
 * Error writes to standard error even with --quiet and keeps each message as UTF-8 for the
 * document; Finish builds and prints that document only with --json and without --quiet.
 */
#include "cli/report.h"

#include "formats/utf8.h"

namespace mf::cli {

std::string JsonText(std::wstring_view text) {
  return formats::ToUtf8(text);
}

void Report::Line(std::wstring_view text) {
  if (json_ || quiet_) return;
  console_.Out(std::wstring(text) + L"\n");
}

void Report::Note(std::wstring_view text) {
  if (quiet_) return;
  console_.Err(std::wstring(text) + L"\n");
}

void Report::Error(std::wstring_view text) {
  console_.Err(L"marrowfen-cli: " + std::wstring(text) + L"\n");
  errors_.push_back(JsonText(text));
}

int Report::Finish(int exit_code) {
  if (json_ && !quiet_) {
    Json out = Json::object();
    out["exit_code"] = exit_code;
    if (!errors_.empty()) out["errors"] = errors_;
    // update puts the verb's keys after exit_code and errors, and a verb key of the same name
    // replaces them; the replace handler turns invalid UTF-8 into replacement characters instead
    // of throwing.
    out.update(document_);
    console_.Out(formats::FromUtf8(out.dump(2, ' ', false, Json::error_handler_t::replace)) +
                 L"\n");
  }
  return exit_code;
}

}  // namespace mf::cli
