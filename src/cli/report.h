// What a run prints: result lines on standard output (or, with --json, one JSON document
// there at the end), notes and errors on standard error. --quiet keeps standard output empty
// and drops the notes; errors are always printed.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/console.h"

namespace mf::cli {

using Json = nlohmann::ordered_json;

class Report {
 public:
  Report(Console& console, bool json, bool quiet) : console_(console), json_(json), quiet_(quiet) {}

  [[nodiscard]] bool json() const noexcept { return json_; }
  // A line of the text output; nothing with --json or --quiet.
  void Line(std::wstring_view text);
  // Something worth knowing that is not an error.
  void Note(std::wstring_view text);
  // Why the run failed; also listed in the JSON document under "errors".
  void Error(std::wstring_view text);
  // The JSON document the verb fills in, printed by Finish with --json.
  [[nodiscard]] Json& document() noexcept { return document_; }

  // Prints the JSON document, with the exit code added, and hands the exit code back.
  int Finish(int exit_code);

 private:
  Console& console_;
  bool json_;
  bool quiet_;
  Json document_ = Json::object();
  Json errors_ = Json::array();
};

// A text for the JSON document, as UTF-8.
[[nodiscard]] std::string JsonText(std::wstring_view text);

}  // namespace mf::cli
