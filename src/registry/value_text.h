// Turns a stored value into the text the pages compare and show.
#pragma once

#include <string>

#include "registry/store.h"

namespace mf::registry {

// DWORD: its decimal digits (unsigned). REG_SZ and REG_EXPAND_SZ: the text as stored,
// unexpanded, up to the first NUL within the stored bytes and never past them (an odd
// trailing byte is ignored). Everything else - NONE, BINARY, MULTI_SZ, QWORD, big-endian
// DWORD, links, and a DWORD of fewer than 4 bytes - has no text form: the empty text.
[[nodiscard]] std::wstring ValueText(const RawValue& value);

}  // namespace mf::registry
