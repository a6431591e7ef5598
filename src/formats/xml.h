// The characters and names of XML that policy definition files (ADMX and ADML) use, and
// the escaping with which the writers put every text in them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mf::formats {

// The characters of an XML name: ASCII letters, '_', ':' and any character above U+007F to
// start it, then also digits, '.' and '-'.
[[nodiscard]] constexpr bool IsXmlNameStart(wchar_t c) noexcept {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || c == L':' || c > 0x7F;
}
[[nodiscard]] constexpr bool IsXmlNameChar(wchar_t c) noexcept {
  return IsXmlNameStart(c) || (c >= L'0' && c <= L'9') || c == L'.' || c == L'-';
}

// Whether the character at text[i] may stand in an XML document: one unit, or a surrogate
// pair where wchar_t has 16 bits, after which i is left on its low half.
[[nodiscard]] bool IsXmlCharAt(std::wstring_view text, std::size_t& i) noexcept;

// Whether `name` is an XML name (ASCII letters, digits, '_', ':', '.', '-', and any
// character above U+007F; not starting with a digit, '.' or '-').
[[nodiscard]] bool IsXmlName(std::wstring_view name) noexcept;

// Whether every character of `text` may stand in an XML document: tab, LF, CR, and nothing
// else below U+0020; no unpaired surrogate; not U+FFFE or U+FFFF.
[[nodiscard]] bool IsXmlText(std::wstring_view text) noexcept;

// `text` with & < > " ' escaped, and CR as &#13; (which a reader would otherwise turn into a
// line feed); for an attribute's value also tab and LF as &#9; and &#10; (which a reader
// would otherwise turn into blanks). Only for text that IsXmlText accepts.
[[nodiscard]] std::wstring EscapeXml(std::wstring_view text, bool attribute = false);

}  // namespace mf::formats
