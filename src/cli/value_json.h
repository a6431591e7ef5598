// A stored registry value in the console program's JSON output, typed, beside the display
// text that RawText gives: {"type": "REG_DWORD", "number": 1}, {"type": "REG_SZ", "text":
// "..."}, {"type": "REG_MULTI_SZ", "list": ["a", "b"]}, {"type": "REG_BINARY", "hex":
// "01ff"}; null for a value that is absent.
#pragma once

#include <optional>

#include "cli/report.h"
#include "registry/store.h"

namespace mf::cli {

// "type" is the type's name (TypeName). The data is under one of four keys, so that a reader
// never has to guess its form from the type:
//   "number"  REG_DWORD and REG_QWORD of exactly 4 and 8 bytes, unsigned, little-endian;
//   "text"    REG_SZ and REG_EXPAND_SZ (unexpanded) of an even size, up to the first NUL;
//   "list"    REG_MULTI_SZ of an even size: its texts up to the empty one that ends the list;
//   "hex"     every other value, and those above of a size that does not fit their type: all
//             the bytes, two lower-case digits each.
[[nodiscard]] Json ValueJson(const registry::RawValue& value);
[[nodiscard]] Json ValueJson(const std::optional<registry::RawValue>& value);

}  // namespace mf::cli
