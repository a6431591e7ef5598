// Letter case of ASCII letters, ignored where Windows ignores it: hive, key and value names,
// folder names and file extensions, ids and words typed on the command line, the keywords of
// a .reg file. Only A to Z fold: the C library's towlower follows the locale, and in some
// locales folds other characters onto ASCII ones (U+017F, long s, onto "s").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mf::base {

template <typename Char>
[[nodiscard]] constexpr Char FoldAscii(Char c) noexcept {
  return c >= Char{'A'} && c <= Char{'Z'} ? static_cast<Char>(c - Char{'A'} + Char{'a'}) : c;
}

[[nodiscard]] inline std::wstring FoldedAscii(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = FoldAscii(c);
  return out;
}

namespace detail {

template <typename Char>
[[nodiscard]] constexpr bool StartsFolded(std::basic_string_view<Char> text,
                                          std::basic_string_view<Char> prefix) noexcept {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (FoldAscii(text[i]) != FoldAscii(prefix[i])) return false;
  }
  return true;
}

}  // namespace detail

[[nodiscard]] constexpr bool StartsWithIgnoringCase(std::wstring_view text,
                                                    std::wstring_view prefix) noexcept {
  return detail::StartsFolded(text, prefix);
}
[[nodiscard]] constexpr bool StartsWithIgnoringCase(std::u16string_view text,
                                                    std::u16string_view prefix) noexcept {
  return detail::StartsFolded(text, prefix);
}

[[nodiscard]] constexpr bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b) noexcept {
  return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}
[[nodiscard]] constexpr bool EqualsIgnoringCase(std::u16string_view a,
                                                std::u16string_view b) noexcept {
  return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}

}  // namespace mf::base
