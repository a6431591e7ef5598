// Registry values of the kinds a loader must not trip over, each with the well-formed value
// it must be read like.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "registry/store.h"

namespace mf::test {

struct OddValue {
  std::string name;
  registry::RawValue value;
  // The plain value the loaders must treat it exactly like: a terminated REG_SZ of the text
  // it reads as, or nothing at all when it has no text.
  std::optional<registry::RawValue> reads_like;
};

// NONE, EXPAND_SZ, BINARY, DWORD of 0 to 3 bytes, big-endian DWORD, MULTI_SZ, QWORD, the
// largest string a store reads, unterminated strings and strings with an embedded NUL. The bytes of
// the kinds without text spell "1" (as a DWORD or as UTF-16) and the strings hide a "1" past their
// end, so a reader that ignores the type or the stored size would check boxes. No text form is any
// loader's checking text.
std::vector<OddValue> OddValues();

inline void PrintTo(const OddValue& odd, std::ostream* os) {
  *os << odd.name;
}

}  // namespace mf::test
