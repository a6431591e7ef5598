/*
 * Turns earlier registry states back into live values, each time as a new run in the run log.
 * PutBack does the work: it drops repeated paths, refuses any value no setting writes, reads every
 * value through one registry::Transaction, records the backup of the values that will change, and
 * only then writes them, rolling the transaction back at the first refused write. Undoing the
 * newest run or a numbered run looks the target up in a RunLog and hands its recorded values to
 * PutBack. RestoreFile sends a complete run file to PutBack and any other file through
 * ImportAsRun, which ImportFile also uses.
 */
#include "operations/undo_run.h"

#include <unordered_set>

#include "formats/reg_file.h"
#include "operations/reg_values.h"
#include "operations/value_owners.h"
#include "registry/transaction.h"

namespace mf::operations {
namespace {

// True when a value already is as wanted: absent in both, or present in both with the same type
// and bytes. A value that exists now but should be absent counts as a change.
bool Holds(const registry::EarlierValue& now, const registry::EarlierValue& wanted) {
  if (now.existed != wanted.existed) return false;
  return !now.existed ||
         (now.value.type == wanted.value.type && now.value.data == wanted.value.data);
}

// done stays false, so ok() is false and the caller has only the message.
UndoReport Refused(std::wstring message) {
  UndoReport report;
  report.message = std::move(message);
  return report;
}

// For example "run 7 (KIND, TIME)", with the kind and start time taken from the run file's header.
std::wstring RunName(const RunEntry& run) {
  return L"run " + std::to_wstring(run.number) + L" (" + KindText(run.file.header) + L", " +
         UtcText(run.file.header.began) + L")";
}

UndoReport Undo(const UndoTarget& target, RunRecorder& recorder, registry::Gateway& gateway,
                registry::Store& through) {
  // The earlier run's values go in with its number as the run undone; target.resume, when set, is
  // an interrupted undo of it, which is finished rather than begun anew.
  UndoReport report = PutBack(target.target->file.values, RunKind::Undo, target.target->number,
                              target.resume, recorder, gateway, through);
  if (report.ok()) {
    report.message = L"Undone: " + std::to_wstring(report.restored) +
                     L" values are back as they were before " + RunName(*target.target);
  }
  return report;
}

}  // namespace

UndoReport PutBack(std::span<const registry::EarlierValue> given, RunKind kind,
                   std::uint32_t undoes, const RunEntry* resume, RunRecorder& recorder,
                   registry::Gateway& gateway, registry::Store& through) {
  // Each value once: the first time it is named.
  std::vector<registry::EarlierValue> values;
  std::unordered_set<std::wstring> seen;
  for (const auto& v : given) {
    // Paths compare folded, so two spellings of one value count once and the first keeps its data:
    // given A=1 then a=2, only A=1 is put back.
    if (seen.insert(FoldedPath(v.path)).second) values.push_back(v);
  }
  const ValueOwners owners({tweaks::AllSettings()}, gateway);
  // Every value is checked before anything is read or recorded, so one value of no setting refuses
  // the whole set with nothing changed.
  for (const auto& v : values) {
    if (owners.Find(v.path) == nullptr) {
      return Refused(L"Nothing was put back: " + registry::ValuePathText(v.path) +
                     L" is not a value of Marrowfen's settings");
    }
  }
  // Keep reads each value's present state into the transaction; a failed read stops here, before
  // the recorder has begun or resumed a run.
  registry::Transaction group(through);
  for (const auto& v : values) {
    if (const auto read = group.Keep(v.path.hive, v.path.key, v.path.value); !read.ok()) {
      return Refused(L"Nothing was put back: " + registry::ValuePathText(v.path) +
                     L" could not be read first (error " + std::to_wstring(read.error) + L")");
    }
  }
  // What each value holds now, and which of them change.
  std::vector<registry::EarlierValue> now;
  std::vector<const registry::EarlierValue*> changes;
  const auto kept = group.kept();
  // Entry i of kept is paired with entry i of values, and the loop stops at the shorter of the
  // two.
  for (std::size_t i = 0; i < values.size() && i < kept.size(); ++i) {
    if (Holds(kept[i], values[i])) continue;
    now.push_back(kept[i]);
    // These pointers into values stay valid because values is not changed again in this call.
    changes.push_back(&values[i]);
  }
  // A resumed run carries on an interrupted run's record instead of opening a new one.
  if (resume != nullptr) {
    recorder.Resume(*resume);
  } else {
    recorder.Begin(kind, undoes);
  }
  // Recorded even when nothing changes: an undo that found nothing to put back still marks
  // its run undone.
  if (const auto e = recorder.Record(now); e != file_error::kSuccess) {
    // The backup was not written, so no value has been touched yet and the run ends as rolled
    // back.
    recorder.Finish(RunEnd::RolledBack);
    return Refused(L"Nothing was put back: " + StoreRefusal(recorder.store(), e));
  }
  UndoReport report;
  // Writes go through the same transaction that read the values, so Rollback can reverse the ones
  // already made.
  for (const registry::EarlierValue* wanted : changes) {
    const registry::Outcome outcome = registry::Restore(group, *wanted);
    if (outcome.ok()) {
      ++report.restored;
      continue;
    }
    // Rollback hands back the values it could not change back; an empty list means the registry is
    // as it was before this call.
    report.failures = group.Rollback();
    recorder.Finish(report.failures.empty() ? RunEnd::RolledBack : RunEnd::Partial);
    // done is true only when some change stayed, which callers read as a partial result; restored
    // is reset because the count no longer says what holds.
    report.done = !report.failures.empty();
    report.restored = 0;
    report.message = (report.failures.empty() ? L"Nothing was put back: " : L"Put back in part: ") +
                     registry::ValuePathText(wanted->path) + L" was refused (error " +
                     std::to_wstring(outcome.error) + L")";
    if (!report.failures.empty()) {
      report.message += L", and " + std::to_wstring(report.failures.size()) +
                        L" values already put back could not be changed back";
    }
    return report;
  }
  recorder.Finish(RunEnd::Finished);
  report.done = true;
  report.message = L"Put back " + std::to_wstring(report.restored) + L" values";
  return report;
}

// Imports a file as a run of `kind`: its backup recorded once every earlier state is read.
ImportResult ImportAsRun(RunRecorder& recorder, registry::Gateway& gateway, RunKind kind,
                         std::span<const std::uint8_t> bytes) {
  // The run begins before the import so that the callback can record into it. The callback returns
  // an empty string when the backup was written, and the store's refusal text otherwise.
  recorder.Begin(kind);
  ImportResult result =
      ImportRegFile(bytes, gateway, [&recorder](std::span<const registry::EarlierValue> now) {
        const auto e = recorder.Record(now);
        return e == file_error::kSuccess ? std::wstring() : StoreRefusal(recorder.store(), e);
      });
  using Status = ImportResult::Status;
  // Applied ends the run as Finished, PartlyRestored as Partial, and every other status as
  // RolledBack.
  recorder.Finish(result.status == Status::Applied          ? RunEnd::Finished
                  : result.status == Status::PartlyRestored ? RunEnd::Partial
                                                            : RunEnd::RolledBack);
  return result;
}

// A BadFile result whose message gives the path and the reason the read failed.
ImportResult Unread(std::wstring_view path, std::uint32_t error) {
  ImportResult r;
  r.status = ImportResult::Status::BadFile;
  r.message =
      L"The file " + std::wstring(path) + L" could not be read (" + DescribeFileError(error) + L")";
  return r;
}

UndoReport UndoNewestOwnRun(RunRecorder& recorder, registry::Gateway& gateway,
                            registry::Store& through) {
  // Each entry point calls Finish on the recorder first, before any new run is begun or resumed.
  recorder.Finish(RunEnd::Finished);
  // kNotFound is accepted here, unlike in UndoNumberedRun, where any error refuses the undo;
  // create is false, so no folder is made.
  if (const auto e = PrepareStore(recorder.files(), recorder.store(), false);
      e != file_error::kSuccess && e != file_error::kNotFound) {
    return Refused(L"Nothing was undone: the backups cannot be read in " + recorder.store().folder +
                   L": " + DescribeFileError(e));
  }
  const RunLog log = RunLog::Read(recorder.files(), recorder.store().folder);
  // made() gives the numbers of the runs this recorder began; with none, the log is not searched.
  const std::vector<std::uint32_t> own = recorder.made();
  const auto target = own.empty() ? std::nullopt : log.Newest(own);
  if (!target) return Refused(L"Nothing to undo: this window has changed nothing");
  return Undo(*target, recorder, gateway, through);
}

UndoReport UndoNumberedRun(RunRecorder& recorder, registry::Gateway& gateway,
                           registry::Store& through, std::uint32_t number) {
  recorder.Finish(RunEnd::Finished);
  if (const auto e = PrepareStore(recorder.files(), recorder.store(), false);
      e != file_error::kSuccess) {
    return Refused(L"Nothing was undone: the backups cannot be read in " + recorder.store().folder +
                   L": " + DescribeFileError(e));
  }
  const RunLog log = RunLog::Read(recorder.files(), recorder.store().folder);
  // Numbered gives either the entry or a text saying why not, and that text becomes the refusal's
  // reason.
  const auto target = log.Numbered(number);
  if (!target) return Refused(L"Nothing was undone: " + target.error());
  return Undo(*target, recorder, gateway, through);
}

ImportResult RestoreFile(RunRecorder& recorder, registry::Gateway& gateway,
                         registry::Store& through, std::wstring_view path) {
  recorder.Finish(RunEnd::Finished);
  std::vector<std::uint8_t> bytes;
  if (const auto e = recorder.files().Read(path, formats::kMaxRegFileBytes, bytes);
      e != file_error::kSuccess) {
    return Unread(path, e);
  }
  // A file that does not read as a run file is taken as a .reg file and imported with every check
  // of an import.
  const auto run = ReadRunFile(bytes);
  if (!run) {
    ImportResult result = ImportAsRun(recorder, gateway, RunKind::Restore, bytes);
    if (result.ok()) {
      result.message =
          L"Restored " + std::to_wstring(result.changed) + L" values from " + std::wstring(path);
    }
    return result;
  }
  ImportResult result;
  // A run file whose complete part ends before the file does, for example complete_bytes 4000 in a
  // 4096-byte file, is refused with nothing changed.
  if (run->complete_bytes != bytes.size()) {
    result.status = ImportResult::Status::BadFile;
    result.message = L"Nothing was restored: " + std::wstring(path) +
                     L" is a backup cut short at byte " + std::to_wstring(run->complete_bytes) +
                     L", and is not used";
    return result;
  }
  // undoes is 0 and there is no run to resume: a restore always starts a fresh run.
  const UndoReport put =
      PutBack(run->values, RunKind::Restore, 0, nullptr, recorder, gateway, through);
  using Status = ImportResult::Status;
  // Applied when every value is back, PartlyRestored when some change stayed after a failed
  // rollback, and Refused when nothing changed.
  result.status = put.ok() ? Status::Applied : put.done ? Status::PartlyRestored : Status::Refused;
  result.changed = put.restored;
  result.not_put_back = put.failures;
  result.message = put.ok() ? L"Restored " + std::to_wstring(put.restored) + L" values from " +
                                  std::wstring(path)
                            : put.message;
  return result;
}

ImportResult ImportFile(RunRecorder& recorder, registry::Gateway& gateway, std::wstring_view path) {
  recorder.Finish(RunEnd::Finished);
  std::vector<std::uint8_t> bytes;
  if (const auto e = recorder.files().Read(path, formats::kMaxRegFileBytes, bytes);
      e != file_error::kSuccess) {
    return Unread(path, e);
  }
  return ImportAsRun(recorder, gateway, RunKind::Import, bytes);
}

}  // namespace mf::operations
