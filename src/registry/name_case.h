// Letter case folded as the registry compares key and value names. Almost every name is
// ASCII, folded here directly: a towlower call per character, through the C library's
// locale, costs more than the rest of comparing or indexing a name.
#pragma once

#include <cwctype>

namespace mf::registry {

[[nodiscard]] inline wchar_t FoldNameChar(wchar_t c) noexcept {
  if (c < 0x80) return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
  return static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
}

}  // namespace mf::registry
