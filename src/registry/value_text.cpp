/*
 * Converts between the stored bytes of a registry value and text. ValueText decodes a
 * little-endian DWORD or a UTF-16LE string, StringValueBytes encodes text as a NUL-terminated
 * UTF-16LE string, and TypeName names a numeric type. Surrogate pairs are joined and split only
 * where wchar_t is 4 bytes; with a 2-byte wchar_t each UTF-16 unit passes through unchanged.
 */
#include "registry/value_text.h"

#include <array>
#include <cstring>

namespace mf::registry {

std::wstring ValueText(const RawValue& value) {
  switch (static_cast<ValueType>(value.type)) {
    case ValueType::Dword: {
      if (value.data.size() < 4) return {};
      std::uint32_t n = 0;
      // The value is built from the highest byte down, so bytes 01 00 00 00 give 1 and 00 01 00 00
      // give 256; any bytes past the fourth are ignored.
      for (int i = 3; i >= 0; --i) n = (n << 8) | value.data[static_cast<std::size_t>(i)];
      return std::to_wstring(n);
    }
    case ValueType::String:
    case ValueType::ExpandString: {
      std::wstring text;
      // Integer division drops an odd trailing byte, so 7 bytes give 3 units.
      const std::size_t units = value.data.size() / 2;
      text.reserve(units);
      for (std::size_t i = 0; i < units; ++i) {
        const auto unit = static_cast<wchar_t>(value.data[2 * i] | (value.data[2 * i + 1] << 8));
        if (unit == L'\0') break;
        // Where wchar_t holds whole code points, a surrogate pair becomes one of them.
        if constexpr (sizeof(wchar_t) == 4) {
          const auto high = static_cast<std::uint32_t>(unit);
          // The check `i + 1 < units` keeps the low unit within the stored bytes; a high surrogate
          // in the last unit is pushed unpaired.
          if (high >= 0xD800 && high <= 0xDBFF && i + 1 < units) {
            const auto low =
                static_cast<std::uint32_t>(value.data[2 * i + 2] | (value.data[2 * i + 3] << 8));
            if (low >= 0xDC00 && low <= 0xDFFF) {
              text.push_back(
                  static_cast<wchar_t>(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00)));
              ++i;
              continue;
            }
          }
        }
        text.push_back(unit);
      }
      return text;
    }
    default:
      return {};
  }
}

}  // namespace mf::registry

namespace mf::registry {

std::vector<std::uint8_t> StringValueBytes(std::wstring_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve((text.size() + 1) * 2);
  const auto put = [&bytes](std::uint32_t unit) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
  };
  for (wchar_t c : text) {
    const auto code = static_cast<std::uint32_t>(c);
    // Only code points above U+FFFF are split; larger values keep only their low 16 bits through
    // the else branch.
    if (code > 0xFFFF && code <= 0x10FFFF) {
      // For U+1F600, 0xF600 >> 10 is 0x3D, giving D83D, and 0xF600 & 0x3FF is 0x200, giving DE00.
      put(0xD800 + ((code - 0x10000) >> 10));
      put(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      put(code & 0xFFFF);
    }
  }
  // The terminating NUL is two zero bytes, the unit at which ValueText stops.
  put(0);
  return bytes;
}

std::wstring TypeName(std::uint32_t type) {
  static constexpr std::array<std::wstring_view, 12> kNames{L"REG_NONE",
                                                            L"REG_SZ",
                                                            L"REG_EXPAND_SZ",
                                                            L"REG_BINARY",
                                                            L"REG_DWORD",
                                                            L"REG_DWORD_BIG_ENDIAN",
                                                            L"REG_LINK",
                                                            L"REG_MULTI_SZ",
                                                            L"REG_RESOURCE_LIST",
                                                            L"REG_FULL_RESOURCE_DESCRIPTOR",
                                                            L"REG_RESOURCE_REQUIREMENTS_LIST",
                                                            L"REG_QWORD"};
  // The index is the type number, so kNames must stay in that order: 11 gives REG_QWORD, and 12
  // gives "type 12".
  if (type < kNames.size()) return std::wstring(kNames[type]);
  return L"type " + std::to_wstring(type);
}

}  // namespace mf::registry
