/*
 * Checks wide text against XML's allowed characters and name syntax, and escapes text for element
 * content or attribute values.
 */
#include "formats/xml.h"

#include <cstdint>

namespace mf::formats {

bool IsXmlCharAt(std::wstring_view text, std::size_t& i) noexcept {
  const auto c = static_cast<std::uint32_t>(text[i]);
  if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
  // With 32-bit wchar_t, a unit above U+10FFFF is no character at all.
  if (c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF) return false;
  // Advancing i past the high half lets the caller's ++i step over the whole pair.
  if (c >= 0xD800 && c <= 0xDBFF) {
    if (i + 1 >= text.size()) return false;
    const auto low = static_cast<std::uint32_t>(text[i + 1]);
    if (low < 0xDC00 || low > 0xDFFF) return false;
    ++i;
    return true;
  }
  // A low surrogate reached here has no high half before it.
  return !(c >= 0xDC00 && c <= 0xDFFF);
}

bool IsXmlName(std::wstring_view name) noexcept {
  // The loop checks name[0] again, which is harmless: every start character is also a name
  // character.
  if (name.empty() || !IsXmlNameStart(name[0])) return false;
  for (const wchar_t c : name) {
    if (!IsXmlNameChar(c)) return false;
  }
  return true;
}

bool IsXmlText(std::wstring_view text) noexcept {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsXmlCharAt(text, i)) return false;
  }
  return true;
}

std::wstring EscapeXml(std::wstring_view text, bool attribute) {
  std::wstring out;
  out.reserve(text.size());
  for (const wchar_t c : text) {
    switch (c) {
      case L'&':
        out += L"&amp;";
        break;
      case L'<':
        out += L"&lt;";
        break;
      case L'>':
        out += L"&gt;";
        break;
      case L'"':
        out += L"&quot;";
        break;
      case L'\'':
        out += L"&apos;";
        break;
      case L'\r':
        out += L"&#13;";
        break;
      case L'\n':
        // In element content a literal LF or tab is read back unchanged, so only attributes need
        // the character references.
        out += attribute ? L"&#10;" : L"\n";
        break;
      case L'\t':
        out += attribute ? L"&#9;" : L"\t";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace mf::formats
