/*
 * Encodes wide text to UTF-8 and decodes UTF-8 back, going through UTF-16 units in both directions
 * so that surrogates are handled as in ToUnits and FromUnits. DecodeAt is the one validator:
 * FromUtf8 uses it to decode and to substitute U+FFFD, while InvalidUtf8At and IsUtf8 use it only
 * to find the first bad byte.
 */
#include "formats/utf8.h"

#include <cstdint>

#include "formats/text_units.h"

namespace mf::formats {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void Append(std::string& out, char32_t c) {
  const auto byte = [&out](std::uint32_t b) { out.push_back(static_cast<char>(b)); };
  // Every caller passes at most U+10FFFF, so four bytes are the most; U+00E9 gives C3 A9.
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    byte(0xC0 | (c >> 6));
    byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    byte(0xE0 | (c >> 12));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  } else {
    byte(0xF0 | (c >> 18));
    byte(0x80 | ((c >> 12) & 0x3F));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
}

// The code point of the well-formed sequence at `i` and its length, or a length of 0.
struct Decoded {
  char32_t code = 0;
  std::size_t length = 0;
};

Decoded DecodeAt(std::string_view s, std::size_t i) noexcept {
  const auto b = [&s](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t lead = b(i);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;  // the smallest code point this length may hold (no overlong forms)
  // 0xC0 and 0xC1 could only start overlong two-byte forms, and no lead above 0xF4 can reach
  // U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07u, least = 0x10000;
  } else {
    return {};
  }
  // A sequence cut short by the end of the text fails here instead of reading past it.
  if (s.size() - i < length) return {};
  for (std::size_t k = 1; k < length; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return {};
    code = (code << 6) | (b(i + k) & 0x3Fu);
  }
  // Checked after the bits are assembled: E0 80 80 decodes to 0 and is rejected as overlong, and
  // ED A0 80 gives U+D800, a surrogate.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

}  // namespace

std::string ToUtf8(std::wstring_view text) {
  const std::u16string units = ToUnits(text);
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t unit = units[i];
    // A well-formed pair is combined into one code point first, because UTF-8 encodes code points,
    // not units.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      Append(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      Append(out, kReplacement);
    } else {
      Append(out, unit);
    }
  }
  return out;
}

std::wstring FromUtf8(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    Decoded d = DecodeAt(bytes, i);
    // Only one byte is skipped, so C3 followed by 'A' gives U+FFFD and then 'A'.
    if (d.length == 0) d = {kReplacement, 1};
    // Decoding goes to UTF-16 units first, and FromUnits then rejoins pairs where wchar_t is 32
    // bits.
    if (d.code >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD800 + ((d.code - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((d.code - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(d.code));
    }
    i += d.length;
  }
  return FromUnits(units);
}

bool IsUtf8(std::string_view bytes) noexcept {
  return InvalidUtf8At(bytes) == std::string_view::npos;
}

std::size_t InvalidUtf8At(std::string_view bytes) noexcept {
  for (std::size_t i = 0; i < bytes.size();) {
    const Decoded d = DecodeAt(bytes, i);
    if (d.length == 0) return i;
    i += d.length;
  }
  return std::string_view::npos;
}

}  // namespace mf::formats
