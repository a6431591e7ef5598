// Letter case of ASCII letters, ignored where Windows and Group Policy ignore it: key and
// value names, folder names, ids and words typed on the command line, file extensions.
#pragma once

#include <string>
#include <string_view>

namespace mf::deploy {

[[nodiscard]] constexpr wchar_t FoldAscii(wchar_t c) noexcept {
  return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

[[nodiscard]] inline std::wstring FoldedAscii(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = FoldAscii(c);
  return out;
}

[[nodiscard]] constexpr bool StartsWithIgnoringCase(std::wstring_view text,
                                                    std::wstring_view prefix) noexcept {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (FoldAscii(text[i]) != FoldAscii(prefix[i])) return false;
  }
  return true;
}

[[nodiscard]] constexpr bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b) noexcept {
  return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}

}  // namespace mf::deploy
