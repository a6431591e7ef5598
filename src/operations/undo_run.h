// The window's undo and restore, each a run of its own in the run log: the values as they were
// before an earlier run (or as a backup file holds them) put back all or nothing, with this
// run's own backup written before its first change.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "operations/import_settings.h"
#include "operations/run_log.h"
#include "operations/run_recorder.h"
#include "registry/earlier_values.h"
#include "registry/gateway.h"

namespace mf::operations {

struct UndoReport {
  [[nodiscard]] bool ok() const noexcept { return done && failures.empty(); }

  bool done = false;  // the values were put back (some may be listed in `failures`)
  std::size_t restored = 0;
  std::vector<registry::RestoreFailure> failures;  // changed, and then not put back
  std::wstring message;
};

// Puts back what the values `given` held, all or nothing, as a run of `kind` (undoing `undoes`, or
// finishing `resume`, an undo that was cut off). Every value must be one a setting writes
// (`gateway` knows which); each is read before any is written, and the run's backup holds what
// each held before it changed. `through` is where the values are written.
[[nodiscard]] UndoReport PutBack(std::span<const registry::EarlierValue> given, RunKind kind,
                                 std::uint32_t undoes, const RunEntry* resume,
                                 RunRecorder& recorder, registry::Gateway& gateway,
                                 registry::Store& through);

// Undo changes: the newest run of the recorder's own making that is in effect, put back (its
// interrupted undo finished); a second call goes one run further back.
[[nodiscard]] UndoReport UndoNewestOwnRun(RunRecorder& recorder, registry::Gateway& gateway,
                                          registry::Store& through);
// The values as they were before run `number`, put back (see RunLog::Numbered).
[[nodiscard]] UndoReport UndoNumberedRun(RunRecorder& recorder, registry::Gateway& gateway,
                                         registry::Store& through, std::uint32_t number);

// Restore a backup… of a file, as a run of its own: a run's file puts back the values it
// recorded (one cut short is refused), any other .reg file is imported, with every check of an
// import.
[[nodiscard]] ImportResult RestoreFile(RunRecorder& recorder, registry::Gateway& gateway,
                                       registry::Store& through, std::wstring_view path);

// Import settings…: the file imported as a run of its own.
[[nodiscard]] ImportResult ImportFile(RunRecorder& recorder, registry::Gateway& gateway,
                                      std::wstring_view path);

}  // namespace mf::operations
