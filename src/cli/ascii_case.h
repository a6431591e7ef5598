// Letter case of ASCII letters, ignored where Windows ignores it: registry names, ids and
// words typed on the command line, file extensions.
#pragma once

#include <string>
#include <string_view>

namespace mf::cli {

[[nodiscard]] constexpr wchar_t FoldAscii(wchar_t c) noexcept {
  return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

[[nodiscard]] inline std::wstring FoldedAscii(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = FoldAscii(c);
  return out;
}

[[nodiscard]] constexpr bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

}  // namespace mf::cli
