// Registry.pol files made by hand for the tests: the bytes the format prescribes, spelled out
// here rather than taken from the program's own writer.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace mf::test {

using Bytes = std::vector<std::uint8_t>;

inline void PutUtf16(Bytes& out, std::wstring_view text) {
  for (const wchar_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
  }
}
inline void PutNumber(Bytes& out, std::uint32_t n) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(n >> shift));
}

// "PReg", version 1.
inline Bytes PolicyHeader() {
  return {0x50, 0x52, 0x65, 0x67, 0x01, 0x00, 0x00, 0x00};
}

// [key;value;type;size;data] with key and value NUL-terminated.
inline void PutRecord(Bytes& out, std::wstring_view key, std::wstring_view value,
                      std::uint32_t type, const Bytes& data) {
  PutUtf16(out, L"[");
  PutUtf16(out, key);
  PutUtf16(out, std::wstring_view(L"\0;", 2));
  PutUtf16(out, value);
  PutUtf16(out, std::wstring_view(L"\0;", 2));
  PutNumber(out, type);
  PutUtf16(out, L";");
  PutNumber(out, static_cast<std::uint32_t>(data.size()));
  PutUtf16(out, L";");
  out.insert(out.end(), data.begin(), data.end());
  PutUtf16(out, L"]");
}

inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegDword = 4;

inline Bytes DwordData(std::uint32_t n) {
  Bytes out;
  PutNumber(out, n);
  return out;
}
inline Bytes TextData(std::wstring_view text) {
  Bytes out;
  PutUtf16(out, text);
  PutUtf16(out, std::wstring_view(L"\0", 1));
  return out;
}

}  // namespace mf::test
