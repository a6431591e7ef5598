// The read-back limit: a value larger than kMaxValueBytes is never read (see Store::QueryValue),
// so once written it could not be shown, compared, exported or kept for undo, and every later
// get, set, export and undo of its setting would fail. No input writes one: each reader of
// values to write (a typed or given text, a profile, a .reg or .pol file, an import) refuses
// it before anything is written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "registry/store.h"

namespace mf::registry {

// Whether a value of `bytes` bytes can be read back.
[[nodiscard]] constexpr bool ReadsBack(std::size_t bytes) noexcept {
  return bytes <= kMaxValueBytes;
}

// Whether a text stored as REG_SZ (its UTF-16 units and the terminating NUL) can be read back:
// a text of at most 32,768 UTF-16 units.
[[nodiscard]] bool TextReadsBack(std::wstring_view text) noexcept;

// A handler's fixed reason for refusing a text longer than that.
inline constexpr std::wstring_view kTextTooLong =
    L"the text is longer than 32,768 characters, more than can be read back";

// Why a value of `bytes` bytes is refused: "80,002 bytes, more than the 65,538 bytes (a text
// of 32,768 characters) that can be read back".
[[nodiscard]] std::wstring TooLargeToReadBack(std::size_t bytes);

}  // namespace mf::registry
