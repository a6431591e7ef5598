// Letter case folded as the registry compares key and value names. Almost every name is
// ASCII, folded here directly: a towlower call per character, through the C library's
// locale, costs more than the rest of comparing or indexing a name.
#pragma once

#include <cstddef>
#include <cwctype>
#include <string>
#include <string_view>

#include "base/ascii_case.h"

namespace mf::registry {

[[nodiscard]] inline wchar_t FoldNameChar(wchar_t c) noexcept {
  if (c < 0x80) return base::FoldAscii(c);
  return static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
}

// Appends the name, folded.
inline void AppendFoldedName(std::wstring& out, std::wstring_view name) {
  out.reserve(out.size() + name.size());
  for (const wchar_t c : name) out += FoldNameChar(c);
}

[[nodiscard]] inline std::wstring FoldedName(std::wstring_view name) {
  std::wstring out;
  AppendFoldedName(out, name);
  return out;
}

[[nodiscard]] inline bool SameName(std::wstring_view a, std::wstring_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldNameChar(a[i]) != FoldNameChar(b[i])) return false;
  }
  return true;
}

}  // namespace mf::registry
