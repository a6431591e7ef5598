/*
 * Converts between wide text and UTF-16 code units, between units and little-endian byte pairs,
 * and from single Windows-1252 bytes to units. With 16-bit wchar_t the unit conversions copy unit
 * for unit; only with 32-bit wchar_t do they split or join surrogate pairs.
 */
#include "formats/text_units.h"

#include <array>

namespace mf::formats {

std::u16string ToUnits(std::wstring_view text) {
  std::u16string units;
  units.reserve(text.size());
  for (const wchar_t c : text) {
    const auto code = static_cast<std::uint32_t>(c);
    // Where wchar_t is 16 bits every character takes this branch.
    if (code <= 0xFFFF) {
      units.push_back(static_cast<char16_t>(code));
    } else if (code <= 0x10FFFF) {
      // For U+1F600: 0x1F600 - 0x10000 = 0xF600; 0xF600 >> 10 = 0x3D gives 0xD83D, and 0xF600 &
      // 0x3FF = 0x200 gives 0xDE00.
      units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      units.push_back(u'\uFFFD');
    }
  }
  return units;
}

std::wstring FromUnits(std::u16string_view units) {
  std::wstring text;
  text.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::uint32_t unit = units[i];
    // With 16-bit wchar_t a pair is kept as two units, which is already its wide form.
    if constexpr (sizeof(wchar_t) == 4) {
      if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size()) {
        const std::uint32_t low = units[i + 1];
        if (low >= 0xDC00 && low <= 0xDFFF) {
          // The reverse of ToUnits: 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
          text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
          ++i;
          continue;
        }
      }
    }
    text.push_back(static_cast<wchar_t>(unit));
  }
  return text;
}

std::optional<std::u16string> UnitsFromLittleEndian(std::span<const std::uint8_t> bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    // Low byte first: 0x41 0x00 gives U+0041.
    units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  }
  return units;
}

void AppendLittleEndian(std::vector<std::uint8_t>& out, std::u16string_view units) {
  out.reserve(out.size() + units.size() * 2);
  for (const char16_t unit : units) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
}

char16_t FromWindows1252(std::uint8_t byte) noexcept {
  // 80 to 9F; everything else is the code point of the same number.
  static constexpr std::array<char16_t, 32> kHigh{
      u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
      u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
      u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
      u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
  };
  // Only 0x80 through 0x9F differ from Latin-1, so the table is indexed by the byte minus 0x80;
  // every other byte is returned as its own value.
  if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
  return static_cast<char16_t>(byte);
}

}  // namespace mf::formats
