// Export: the current state of every value that any setting of the five pages writes, as a
// .reg file (version 5). Present values are written with their types and bytes, absent ones
// as "name"=-, values that several settings share once. Reading writes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "operations/files.h"
#include "registry/gateway.h"
#include "registry/registry_path.h"

namespace mf::operations {

struct ExportResult {
  [[nodiscard]] bool ok() const noexcept { return error == 0; }

  std::uint32_t error = 0;                      // a file or format error; 0 on success
  std::vector<std::uint8_t> bytes;              // the file
  std::size_t values = 0;                       // values in the file
  std::vector<registry::ValuePath> unreadable;  // left out: refused, or too large to read
  std::wstring message;                         // one plain line
};

// The file's bytes. Without `absent_too` the absent values are left out: applying the file
// then changes only the values it holds.
[[nodiscard]] ExportResult ExportSettings(registry::Gateway& gateway, bool absent_too = true);
// The same, written to `path` (replacing a file there only once the new one is complete).
[[nodiscard]] ExportResult ExportSettingsTo(registry::Gateway& gateway, Files& files,
                                            std::wstring_view path);

}  // namespace mf::operations
