// Import: a .reg file (version 5 or REGEDIT4) applied all or nothing. Only values that
// belong to the program's settings are accepted: a file that names any other key or value,
// or deletes a key, is refused as a whole with the list of what it named. So is a file that
// gives a value more bytes than can be read back (registry::kMaxValueBytes), or a type that
// its setting never writes (a DWORD value given as hex(ffffffff):...). The earlier state of
// every value is read before anything is written; on the first refusal the values already
// written are put back. A backup file that is not a run's file is imported the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "operations/files.h"
#include "registry/earlier_values.h"
#include "registry/gateway.h"

namespace mf::operations {

struct ImportResult {
  enum class Status {
    Applied,
    BadFile,         // unreadable, not a .reg file, malformed, or a value no setting could
                     // write (too large, a type of its own): `message` says where
    Foreign,         // names keys or values outside the settings: see `foreign`
    Refused,         // a change was refused; what had been written was put back
    PartlyRestored,  // a change was refused and some of the earlier ones stay changed
  };
  [[nodiscard]] bool ok() const noexcept { return status == Status::Applied; }

  Status status = Status::Applied;
  std::size_t changed = 0;            // values written or deleted when Applied
  std::vector<std::wstring> foreign;  // what the file named outside the settings
  std::vector<registry::RestoreFailure> not_put_back;
  std::wstring message;  // one plain line
};

// Told, once every value's earlier state is read and before the first is written, what each
// value that will change holds now: the run's backup. An empty answer lets the import go
// ahead; any other is why it may not, and nothing is written.
using BeforeWrites = std::function<std::wstring(std::span<const registry::EarlierValue>)>;

// `gateway` is the program's: its store is the journal, so an import is backed up and can
// be undone like any other change.
[[nodiscard]] ImportResult ImportRegFile(std::span<const std::uint8_t> bytes,
                                         registry::Gateway& gateway,
                                         const BeforeWrites& before_writes = {});
[[nodiscard]] ImportResult ImportSettingsFrom(registry::Gateway& gateway, Files& files,
                                              std::wstring_view path,
                                              const BeforeWrites& before_writes = {});

}  // namespace mf::operations
