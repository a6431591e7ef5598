// UTF-8, the encoding of JSON profiles and of the console program's output when it goes to a
// file or a pipe, to and from the program's wide text.
#pragma once

#include <string>
#include <string_view>

namespace mf::formats {

// The UTF-8 bytes of a wide text. Unpaired surrogates (and, where wchar_t holds whole code
// points, anything above U+10FFFF) become U+FFFD: UTF-8 has no form for them.
[[nodiscard]] std::string ToUtf8(std::wstring_view text);

// The wide text of UTF-8 bytes. Each byte that does not begin a well-formed sequence (a
// stray continuation byte, a sequence cut short, an overlong form, a surrogate, a code point
// above U+10FFFF) becomes one U+FFFD, and reading goes on with the next byte.
[[nodiscard]] std::wstring FromUtf8(std::string_view bytes);

// Whether the bytes are well-formed UTF-8 throughout.
[[nodiscard]] bool IsUtf8(std::string_view bytes) noexcept;
// The offset of the first byte that begins no well-formed sequence; npos when there is none.
[[nodiscard]] std::size_t InvalidUtf8At(std::string_view bytes) noexcept;

}  // namespace mf::formats
