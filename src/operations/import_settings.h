// Import: a .reg file (version 5 or REGEDIT4) applied all or nothing. Only values that
// belong to the program's settings are accepted: a file that names any other key or value,
// or deletes a key, is refused as a whole with the list of what it named. So is a file that
// gives a value more bytes than can be read back (registry::kMaxValueBytes), or, unless it is
// a backup, gives a value a type that its setting never writes. The earlier state of every
// value is read before anything is written; on the first refusal the values already written
// are put back. Restoring a backup is the same operation on a backup file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "operations/files.h"
#include "registry/earlier_values.h"
#include "registry/gateway.h"

namespace mf::operations {

// What a file may give one of the settings' values.
enum class ValueRule {
  AsWritten,  // an import: a type that the value's setting writes (a DWORD value given as
              // hex(ffffffff):... is refused)
  AsKept,     // a backup the programs wrote: any type, since it holds what the value held
};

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

// `gateway` is the program's: its store is the journal, so an import is backed up and can
// be undone like any other change.
[[nodiscard]] ImportResult ImportRegFile(std::span<const std::uint8_t> bytes,
                                         registry::Gateway& gateway,
                                         ValueRule rule = ValueRule::AsWritten);
[[nodiscard]] ImportResult ImportSettingsFrom(registry::Gateway& gateway, Files& files,
                                              std::wstring_view path);
// A backup of any run, put back exactly (ValueRule::AsKept).
[[nodiscard]] ImportResult RestoreBackup(registry::Gateway& gateway, Files& files,
                                         std::wstring_view path);

}  // namespace mf::operations
