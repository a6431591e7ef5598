// Helpers the format tests share: files spelled as UTF-16LE text, and wide text in messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mf::formats::test {

// The text as UTF-16LE bytes, after a byte-order mark when `bom`.
inline std::vector<std::uint8_t> Utf16(std::u16string_view text, bool bom = true) {
  std::vector<std::uint8_t> bytes;
  if (bom) bytes = {0xFF, 0xFE};
  for (const char16_t c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return bytes;
}

// ASCII as it is, anything else as '?': for test failure messages.
inline std::string Narrow(std::wstring_view w) {
  std::string s;
  for (const wchar_t c : w) s.push_back(c > 0 && c < 0x80 ? static_cast<char>(c) : '?');
  return s;
}

}  // namespace mf::formats::test
