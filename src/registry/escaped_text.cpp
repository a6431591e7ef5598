/*
 * Copies text while turning each character that could break or reorder a displayed line into the
 * form <U+XXXX>. Each wchar_t unit is tested on its own by Escapes, and with Brackets::Escape
 * square brackets are escaped too.
 */
#include "registry/escaped_text.h"

#include <cstdint>

namespace mf::registry {
namespace {

bool Escapes(std::uint32_t c, Brackets brackets) noexcept {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  if (c == 0x2028 || c == 0x2029 || c == 0x200E || c == 0x200F) return true;
  if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) return true;
  return brackets == Brackets::Escape && (c == '[' || c == ']');
}

}  // namespace

std::wstring EscapedText(std::wstring_view text, Brackets brackets) {
  constexpr std::wstring_view kDigits = L"0123456789ABCDEF";
  std::wstring out;
  out.reserve(text.size());
  for (const wchar_t c : text) {
    const auto code = static_cast<std::uint32_t>(c);
    if (!Escapes(code, brackets)) {
      out += c;
      continue;
    }
    out += L"<U+";
    // Shifts of 12, 8, 4 and 0 give four hex digits, so LF (0x0A) becomes "<U+000A>".
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(code >> shift) & 0xF];
    out += L'>';
  }
  return out;
}

}  // namespace mf::registry
