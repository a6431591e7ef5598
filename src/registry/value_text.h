// Turns a stored value into the text the pages compare and show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "registry/store.h"

namespace mf::registry {

// DWORD: its decimal digits (unsigned). REG_SZ and REG_EXPAND_SZ: the text as stored,
// unexpanded, up to the first NUL within the stored bytes and never past them (an odd
// trailing byte is ignored). Everything else - NONE, BINARY, MULTI_SZ, QWORD, big-endian
// DWORD, links, and a DWORD of fewer than 4 bytes - has no text form: the empty text.
[[nodiscard]] std::wstring ValueText(const RawValue& value);

// The bytes of a REG_SZ as Windows stores it: UTF-16 little-endian with a terminating NUL.
// Where wchar_t holds whole code points, those beyond U+FFFF become surrogate pairs.
[[nodiscard]] std::vector<std::uint8_t> StringValueBytes(std::wstring_view text);

// "REG_DWORD", "REG_SZ", ...; "type 42" for a number Windows has no name for.
[[nodiscard]] std::wstring TypeName(std::uint32_t type);

}  // namespace mf::registry
