// undo: puts back the values as they were before a run of the run log (see run_log.h), or as
// a backup file holds them; undo --list shows the runs. Each undo is a run of its own, planned,
// checked and backed up as set and apply are (see changes.h).
#include <optional>

#include "cli/changes.h"
#include "cli/exit_code.h"
#include "cli/input_file.h"
#include "cli/run_cache.h"
#include "cli/verbs.h"
#include "operations/run_log.h"
#include "operations/run_store.h"
#include "operations/value_owners.h"

namespace mf::cli {
namespace {

using operations::RunEntry;
using operations::RunLog;

// Reports every message of a planning fault, states that nothing changed, and returns the fault's
// own exit code.
int Fail(const PlanFault& fault, Report& report) {
  for (const std::wstring& message : fault.messages) report.Error(message);
  report.Note(L"Nothing was changed.");
  return fault.exit_code;
}

std::wstring KindText(const RunEntry& run) {
  return operations::KindText(run.file.header);
}

// Lists runs newest first by walking runs() in reverse. Each run gives one text line and one JSON
// entry, with its settings named through ValueOwners, which maps the run's recorded values back to
// settings. For example: "12  <time>  <kind>  <end>, <status>  3 values: a, b".
int ListRuns(const RunLog& log, Context& context, Report& report) {
  registry::Gateway gateway(context.store);
  const operations::ValueOwners owners({context.settings}, gateway);
  Json runs = Json::array();
  const auto all = log.runs();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    const RunEntry& run = *it;
    const operations::RunStatus status = log.StatusOf(run.number);
    std::vector<std::wstring> settings;
    for (const tweaks::Setting* s : owners.SettingsOf(run.file.values))
      settings.emplace_back(s->id);
    std::wstring changed;
    for (const std::wstring& id : settings) changed += (changed.empty() ? L"" : L", ") + id;
    report.Line(std::to_wstring(run.number) + L"  " + operations::UtcText(run.file.header.began) +
                L"  " + KindText(run) + L"  " + std::wstring(operations::RunEndName(run.file.end)) +
                L", " + operations::StatusText(status) + L"  " +
                std::to_wstring(run.file.values.size()) + L" values" +
                (changed.empty() ? L"" : L": " + changed));
    Json entry = Json::object();
    entry["run"] = run.number;
    entry["time"] = JsonText(operations::UtcText(run.file.header.began));
    entry["kind"] = JsonText(operations::RunKindName(run.file.header.kind));
    // An undoes number of 0 means the run undid no other run, and it is written as JSON null.
    entry["undoes"] = run.file.header.undoes == 0 ? Json() : Json(run.file.header.undoes);
    entry["end"] = JsonText(operations::RunEndName(run.file.end));
    entry["state"] = JsonText(operations::StatusText(status));
    entry["in_effect"] = status.state == operations::RunState::InEffect;
    Json ids = Json::array();
    for (const std::wstring& id : settings) ids.push_back(JsonText(id));
    entry["settings"] = std::move(ids);
    Json values = Json::array();
    for (const auto& v : run.file.values)
      values.push_back(JsonText(registry::ValuePathText(v.path)));
    entry["values"] = std::move(values);
    entry["file"] = JsonText(run.path);
    runs.push_back(std::move(entry));
  }
  Json unreadable = Json::array();
  // Files that hold no complete run are only noted; they do not make the listing fail.
  for (const std::wstring& path : log.unreadable()) {
    report.Note(path + L": holds no complete run, and is not used");
    unreadable.push_back(JsonText(path));
  }
  // This message depends only on readable runs, so a store with nothing but unreadable files still
  // prints it.
  if (all.empty()) report.Line(L"No run has changed anything yet.");
  report.document()["runs"] = std::move(runs);
  report.document()["unreadable"] = std::move(unreadable);
  return exit_code::kSuccess;
}

// Undo, or restore, through a cache of the values it reads and writes.
int PutBack(std::span<const registry::EarlierValue> values, const RunIntent& intent, Context& outer,
            Report& report) {
  outer.env.ExpectChanges();
  // The cache wraps the outer store, and the derived context reads and writes through it, so hive
  // loading, planning and Carry share one set of reads. The cache is declared before the context
  // that refers to it.
  RunCache cache(outer.store);
  Context context = outer.WithStore(cache);
  // A run that gave the default profile settings put them in its hive, loaded for the run:
  // it is loaded again to take them back.
  if (const auto fault = LoadHivesNamed(values, context.users, context.env.accounts())) {
    report.Error(fault->message);
    report.Note(L"Nothing was changed.");
    return fault->exit_code;
  }
  // A planning fault returns before Carry, so nothing is written.
  const auto plan = PlanPutBack(values, context);
  if (!plan) return Fail(plan.error(), report);
  return Carry(*plan, false, context, report, intent);
}

int UndoRun(const operations::UndoTarget& target, Context& context, Report& report) {
  // The intent given to PutBack records the kind Undo, the undone run's number and any cut-off run
  // being finished.
  const RunEntry& run = *target.target;
  std::wstring line = L"Undo of run " + std::to_wstring(run.number) + L" (" + KindText(run) +
                      L", " + operations::UtcText(run.file.header.began) + L")";
  // resume is set when the target comes with a run that was cut off, and its number is added to
  // both the line and the JSON.
  if (target.resume != nullptr) {
    line += L", finishing run " + std::to_wstring(target.resume->number) + L", which was cut off";
    report.document()["resumes"] = target.resume->number;
  }
  report.Line(line);
  report.document()["undoes"] = run.number;
  return PutBack(run.file.values, {operations::RunKind::Undo, run.number, target.resume}, context,
                 report);
}

// A backup file named by the user: a run's file gives back the values it recorded (one cut
// short is refused); any other file is imported, with every check of an import.
int RestoreFile(const std::wstring& path, Context& context, Report& report) {
  // Only a path that KindOfFile takes for .reg is accepted, whatever the file holds.
  if (KindOfFile(path) != FileKind::Reg) {
    report.Error(path + L": a backup is a registry file (.reg)");
    return exit_code::kBadInput;
  }
  const auto bytes = ReadInput(path, context, report);
  if (!bytes) return exit_code::kBadInput;
  report.document()["file"] = JsonText(path);
  const RunIntent intent{operations::RunKind::Restore};
  // A file that reads as a run file is put back value by value. complete_bytes below the file's
  // size means the recorded run stops early, and that file is refused.
  if (const auto run = operations::ReadRunFile(*bytes)) {
    if (run->complete_bytes != bytes->size()) {
      report.Error(path + L": a backup cut short after byte " +
                   std::to_wstring(run->complete_bytes) + L"; it is not used");
      return exit_code::kBadInput;
    }
    return PutBack(run->values, intent, context, report);
  }
  // Any other .reg file is planned as an import, through a cache in the same way as PutBack, but
  // with no hive loading.
  context.env.ExpectChanges();
  RunCache cache(context.store);
  Context cached = context.WithStore(cache);
  const auto plan = PlanRegFile(*bytes, cached);
  if (!plan) {
    // Each planning message is prefixed with the backup's path.
    for (const std::wstring& message : plan.error().messages) {
      std::wstring line = path;
      line += L": ";
      line += message;
      report.Error(line);
    }
    report.Note(L"Nothing was changed.");
    return plan.error().exit_code;
  }
  return Carry(*plan, false, cached, report, intent);
}

}  // namespace

// The first operand picks the path: a decimal number undoes that run, any other word restores from
// that file (and is refused with --list), and no operand undoes the newest run or lists the runs
// with --list.
int Undo(const Command& command, Context& context, Report& report) {
  const std::optional<std::uint32_t> number =
      command.operands.empty() ? std::nullopt : operations::DecimalNumber(command.operands.front());
  if (!command.operands.empty() && !number) {
    if (command.list) {
      report.Error(L"--list takes no run and no file");
      return exit_code::kBadInput;
    }
    return RestoreFile(command.operands.front(), context, report);
  }
  const operations::RunStore store = context.env.RunStore();
  report.document()["store"] = JsonText(store.folder);
  // kNotFound means there is no store yet. It gives an empty RunLog, so --list shows nothing and
  // undo reports that there is nothing to undo.
  const std::uint32_t prepared = operations::PrepareStore(context.env.files(), store, false);
  // Any other error from preparing the store refuses the whole verb with kRefused.
  if (prepared != operations::file_error::kSuccess &&
      prepared != operations::file_error::kNotFound) {
    report.Error(L"the backups in " + store.folder + L" are not used: " +
                 operations::DescribeFileError(prepared));
    return exit_code::kRefused;
  }
  const RunLog log = prepared == operations::file_error::kSuccess
                         ? RunLog::Read(context.env.files(), store.folder)
                         : RunLog{};
  if (command.list) return ListRuns(log, context, report);
  if (number) {
    const auto target = log.Numbered(*number);
    // The error text comes from RunLog::Numbered and is reported unchanged.
    if (!target) {
      report.Error(target.error());
      return exit_code::kBadInput;
    }
    return UndoRun(*target, context, report);
  }
  const auto target = log.Newest();
  if (!target) {
    report.Error(L"nothing to undo: no run in " +
                 (store.folder.empty() ? std::wstring(L"the backup folder") : store.folder) +
                 L" has changes that are not undone");
    return exit_code::kBadInput;
  }
  return UndoRun(*target, context, report);
}

}  // namespace mf::cli
