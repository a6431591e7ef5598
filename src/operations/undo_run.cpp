#include "operations/undo_run.h"

namespace mf::operations {

UndoReport UndoRun(registry::Journal& journal) {
  const auto undone = journal.Undo();
  UndoReport report{undone.restored, undone.failures, {}};
  if (journal.touched().empty()) {
    report.message = L"Nothing to undo: this run has changed nothing";
  } else if (report.failures.empty()) {
    report.message = L"Undone: " + std::to_wstring(report.restored) +
                     L" values are back as they were before this run";
  } else {
    const auto& first = report.failures.front();
    report.message = L"Undone in part: " + std::to_wstring(report.failures.size()) +
                     L" values could not be put back, first " +
                     registry::ValuePathText(first.path) + L" (error " +
                     std::to_wstring(first.outcome.error) + L")";
  }
  return report;
}

}  // namespace mf::operations
