/*
 * Builds the run log from a store folder. Read loads every file whose name gives a run number and
 * keeps those that parse as runs, in number order. Settle then walks the runs newest first and
 * gives each a RunStatus, stored by index beside runs_. Find, StatusOf, Newest and Numbered all
 * rely on runs_ being sorted by number and on status_ matching it entry for entry, so runs_ must
 * not change after Settle.
 */
#include "operations/run_log.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "formats/reg_file.h"
#include "operations/reg_values.h"

namespace mf::operations {
namespace {

bool IsUndo(const RunEntry& run) {
  return run.file.header.kind == RunKind::Undo;
}

}  // namespace

RunLog RunLog::Read(Files& files, std::wstring_view folder) {
  RunLog log;
  for (const std::wstring& name : files.List(folder)) {
    const auto number = RunNumberOf(name);
    if (!number) continue;
    // The highest number counts every run-named file, even one that cannot be read, so NextNumber
    // never hands out the number of a damaged file.
    log.highest_ = std::max(log.highest_, *number);
    const std::wstring path = std::wstring(folder) + L"\\" + name;
    std::vector<std::uint8_t> bytes;
    std::optional<RunFile> file;
    // A file that fails to read, is larger than kMaxRegFileBytes, or holds no complete run record
    // goes to unreadable_ instead of runs_.
    if (files.Read(path, formats::kMaxRegFileBytes, bytes) == file_error::kSuccess) {
      file = ReadRunFile(bytes);
    }
    if (!file) {
      log.unreadable_.push_back(path);
      continue;
    }
    log.runs_.push_back({*number, path, std::move(*file)});
  }
  // The listing order is not relied on: Find's binary search and the newest-first walks both need
  // runs sorted by number.
  std::sort(log.runs_.begin(), log.runs_.end(),
            [](const RunEntry& a, const RunEntry& b) { return a.number < b.number; });
  log.Settle();
  return log;
}

// Newest first, each undo that stands acts on the run it undoes, unless a newer undo
// already has.
void RunLog::Settle() {
  status_.assign(runs_.size(), {});
  // These map a target run's number to the undo acting on it: undone for finished undos, undoing
  // for cut-off ones. The walk goes newest first, so a run's entry is always filled in before the
  // walk reaches that run.
  std::map<std::uint32_t, std::uint32_t> undone;
  std::map<std::uint32_t, std::uint32_t> undoing;
  for (std::size_t i = runs_.size(); i-- > 0;) {
    const RunEntry& run = runs_[i];
    RunStatus& status = status_[i];
    if (const auto it = undone.find(run.number); it != undone.end()) {
      status = {RunState::Undone, it->second};
    } else if (const auto at = undoing.find(run.number); at != undoing.end()) {
      status = {RunState::Undoing, at->second};
    } else if (run.file.end == RunEnd::RolledBack || (!IsUndo(run) && run.file.values.empty())) {
      // An undo that found nothing to put back still marks its run undone.
      status = {RunState::NothingChanged, 0};
    } else {
      status = {RunState::InEffect, 0};
    }
    // Example: run 5 is an apply, run 6 undoes 5 and finished, and run 7 undoes 6 and finished.
    // The walk visits 7, 6, 5: run 7 is in effect and marks 6 undone; run 6, being undone, no
    // longer acts, so 5 stays in effect.
    if (!IsUndo(run) || run.file.header.undoes == 0) continue;
    // An undo that is itself undone, being undone, or rolled back does not act on its target.
    if (status.state != RunState::InEffect && status.state != RunState::Undoing) continue;
    const std::uint32_t target = run.file.header.undoes;
    // Only the newest acting undo of a target counts; older undos of the same run are passed over.
    if (undone.contains(target) || undoing.contains(target)) continue;
    // A cut-off undo, or an undo whose own undo was cut off, leaves its target being undone rather
    // than undone.
    if (run.file.end == RunEnd::Open || status.state == RunState::Undoing) {
      undoing[target] = run.number;
    } else {
      undone[target] = run.number;
    }
  }
}

const RunEntry* RunLog::Find(std::uint32_t number) const {
  // This is a binary search that relies on the sort in Read.
  const auto it = std::lower_bound(runs_.begin(), runs_.end(), number,
                                   [](const RunEntry& r, std::uint32_t n) { return r.number < n; });
  return it != runs_.end() && it->number == number ? &*it : nullptr;
}

RunStatus RunLog::StatusOf(std::uint32_t number) const {
  const RunEntry* run = Find(number);
  // The pointer difference gives the index into status_. An unknown number gets the default
  // status, NothingChanged.
  return run == nullptr ? RunStatus{} : status_[static_cast<std::size_t>(run - runs_.data())];
}

std::optional<UndoTarget> RunLog::Newest(std::span<const std::uint32_t> among) const {
  for (std::size_t i = runs_.size(); i-- > 0;) {
    const RunEntry& run = runs_[i];
    // An empty among means every run may be taken.
    if (!among.empty() && std::find(among.begin(), among.end(), run.number) == among.end()) {
      continue;
    }
    if (status_[i].state != RunState::InEffect) continue;
    // A non-undo run in effect is taken itself. A finished undo is skipped, so a second plain undo
    // steps further back instead of taking the first one back.
    if (!IsUndo(run)) return UndoTarget{&run, nullptr};
    if (run.file.end != RunEnd::Open) continue;
    // A cut-off undo is resumed: its target is returned together with the undo to finish. If the
    // target is not in the log, the search goes on to older runs.
    if (const RunEntry* target = Find(run.file.header.undoes)) return UndoTarget{target, &run};
  }
  return std::nullopt;
}

base::Result<UndoTarget, std::wstring> RunLog::Numbered(std::uint32_t number) const {
  const RunEntry* run = Find(number);
  const std::wstring name = L"run " + std::to_wstring(number);
  if (run == nullptr) return L"there is no " + name;
  const RunStatus status = StatusOf(number);
  switch (status.state) {
    case RunState::NothingChanged:
      return name + L" changed nothing";
    case RunState::Undone:
      return name + L" is undone already, by run " + std::to_wstring(status.by);
    case RunState::InEffect:
    case RunState::Undoing:
      break;
  }
  // A newer run whose changes stand, and that changed one of the same values, would lose them.
  std::unordered_set<std::wstring> values;
  // Value paths are compared in folded form on both sides.
  for (const auto& v : run->file.values) values.insert(FoldedPath(v.path));
  for (const RunEntry& later : runs_) {
    // Newer undos are not counted as conflicts, and older runs cannot conflict.
    if (later.number <= number || IsUndo(later)) continue;
    const RunState state = StatusOf(later.number).state;
    if (state != RunState::InEffect && state != RunState::Undoing) continue;
    for (const auto& v : later.file.values) {
      if (values.contains(FoldedPath(v.path))) {
        return L"run " + std::to_wstring(later.number) + L", newer and not undone, changed " +
               registry::ValuePathText(v.path) + L" too: undo it first";
      }
    }
  }
  // For a run being undone, the cut-off undo is returned so it is finished rather than started
  // again.
  return UndoTarget{run, status.state == RunState::Undoing ? Find(status.by) : nullptr};
}

std::wstring StatusText(const RunStatus& status) {
  switch (status.state) {
    case RunState::InEffect:
      return L"in effect";
    case RunState::Undoing:
      return L"being undone by run " + std::to_wstring(status.by) + L", which was cut off";
    case RunState::Undone:
      return L"undone by run " + std::to_wstring(status.by);
    case RunState::NothingChanged:
      return L"changed nothing";
  }
  // This is reached only for a value outside the enum.
  return {};
}

std::uint32_t NextRunNumber(Files& files, std::wstring_view folder) {
  std::uint32_t highest = 0;
  for (const std::wstring& name : files.List(folder)) {
    // Unreadable run files count too.
    if (const auto n = RunNumberOf(name)) highest = std::max(highest, *n);
  }
  // An empty folder gives 1.
  return highest + 1;
}

}  // namespace mf::operations
