/*
 * Builds tool-tip text by appending headed lists to each result's message. AddList leaves the text
 * as it is when its list is empty, so a result with nothing to name gives its message alone.
 */
#include "operations/outcome_details.h"

#include <span>

namespace mf::operations {
namespace {

std::wstring FailureLine(const registry::RestoreFailure& failure) {
  // Example: a value's path text followed by " (error 5)" when the outcome's error is 5.
  return registry::ValuePathText(failure.path) + L" (error " +
         std::to_wstring(failure.outcome.error) + L")";
}

void AddList(std::wstring& text, std::wstring_view heading, std::span<const std::wstring> lines) {
  if (lines.empty()) return;
  text += L"\n";
  text += heading;
  // Each item goes on its own line, indented two spaces under its heading.
  for (const auto& line : lines) text += L"\n  " + line;
}

std::vector<std::wstring> FailureLines(std::span<const registry::RestoreFailure> failures) {
  std::vector<std::wstring> lines;
  lines.reserve(failures.size());
  for (const auto& f : failures) lines.push_back(FailureLine(f));
  return lines;
}

}  // namespace

std::wstring Details(const UndoReport& report) {
  std::wstring text = report.message;
  AddList(text, L"Not put back:", FailureLines(report.failures));
  return text;
}

std::wstring Details(const ExportResult& result) {
  std::wstring text = result.message;
  std::vector<std::wstring> lines;
  lines.reserve(result.unreadable.size());
  for (const auto& path : result.unreadable) lines.push_back(registry::ValuePathText(path));
  AddList(text, L"Left out, since they could not be read:", lines);
  return text;
}

std::wstring Details(const ImportResult& result) {
  std::wstring text = result.message;
  AddList(text, L"Named by the file, outside Marrowfen's settings:", result.foreign);
  // The foreign names come before the values left changed; a list that is empty is left out.
  AddList(text, L"Still changed, since they could not be put back:",
          FailureLines(result.not_put_back));
  return text;
}

}  // namespace mf::operations
