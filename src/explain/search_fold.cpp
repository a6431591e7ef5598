/*
 * Folds text one character at a time. Combining marks are dropped, characters from U+00C0 to
 * U+017F are replaced by their kLatin entry, which may hold two letters, and every other character
 * goes through Lower.
 */
#include "explain/search_fold.h"

#include <array>

#include "base/ascii_case.h"

namespace mf::explain {
namespace {

// U+00C0 to U+017F, each as its base letters in lower case.
constexpr wchar_t kFirstFolded = 0x00C0;
// Indexed by the character minus kFirstFolded, so its 192 entries cover U+00C0 up to U+017F.
constexpr std::array<std::wstring_view, 0x0180 - 0x00C0> kLatin{{
    L"a", L"a", L"a", L"a",      L"a",  L"a",  L"ae", L"c", L"e", L"e", L"e",      L"e",  L"i",
    L"i", L"i", L"i", L"d",      L"n",  L"o",  L"o",  L"o", L"o", L"o", L"\u00d7", L"o",  L"u",
    L"u", L"u", L"u", L"y",      L"th", L"ss", L"a",  L"a", L"a", L"a", L"a",      L"a",  L"ae",
    L"c", L"e", L"e", L"e",      L"e",  L"i",  L"i",  L"i", L"i", L"d", L"n",      L"o",  L"o",
    L"o", L"o", L"o", L"\u00f7", L"o",  L"u",  L"u",  L"u", L"u", L"y", L"th",     L"y",  L"a",
    L"a", L"a", L"a", L"a",      L"a",  L"c",  L"c",  L"c", L"c", L"c", L"c",      L"c",  L"c",
    L"d", L"d", L"d", L"d",      L"e",  L"e",  L"e",  L"e", L"e", L"e", L"e",      L"e",  L"e",
    L"e", L"g", L"g", L"g",      L"g",  L"g",  L"g",  L"g", L"g", L"h", L"h",      L"h",  L"h",
    L"i", L"i", L"i", L"i",      L"i",  L"i",  L"i",  L"i", L"i", L"i", L"ij",     L"ij", L"j",
    L"j", L"k", L"k", L"k",      L"l",  L"l",  L"l",  L"l", L"l", L"l", L"l",      L"l",  L"l",
    L"l", L"n", L"n", L"n",      L"n",  L"n",  L"n",  L"n", L"n", L"n", L"o",      L"o",  L"o",
    L"o", L"o", L"o", L"oe",     L"oe", L"r",  L"r",  L"r", L"r", L"r", L"r",      L"s",  L"s",
    L"s", L"s", L"s", L"s",      L"s",  L"s",  L"t",  L"t", L"t", L"t", L"t",      L"t",  L"u",
    L"u", L"u", L"u", L"u",      L"u",  L"u",  L"u",  L"u", L"u", L"u", L"u",      L"w",  L"w",
    L"y", L"y", L"y", L"z",      L"z",  L"z",  L"z",  L"z", L"z", L"s",
}};

bool IsCombiningMark(wchar_t c) {
  return c >= 0x0300 && c <= 0x036F;
}

wchar_t Lower(wchar_t c) {
  // ASCII goes to the shared ASCII folding; each range below moves a capital onto its small letter
  // by a fixed distance.
  if (c < 0x80) return base::FoldAscii(c);
  // Greek capitals (but the final-sigma gap) and Cyrillic capitals.
  if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return static_cast<wchar_t>(c + 0x20);
  if (c >= 0x0410 && c <= 0x042F) return static_cast<wchar_t>(c + 0x20);
  // These capitals sit 0x50 below their small letters: 0x0401 gives 0x0451.
  if (c >= 0x0400 && c <= 0x040F) return static_cast<wchar_t>(c + 0x50);
  return c;
}

}  // namespace

std::wstring FoldForSearch(std::wstring_view text) {
  std::wstring out;
  // This is only a first guess, since a two-letter entry makes the result longer than the text.
  out.reserve(text.size());
  for (const wchar_t c : text) {
    // Dropping the mark lets a decomposed accented letter, such as "e" followed by U+0301, match
    // its base letter.
    if (IsCombiningMark(c)) continue;
    if (c >= kFirstFolded && static_cast<std::size_t>(c - kFirstFolded) < kLatin.size()) {
      out += kLatin[static_cast<std::size_t>(c - kFirstFolded)];
    } else {
      out += Lower(c);
    }
  }
  return out;
}

}  // namespace mf::explain
