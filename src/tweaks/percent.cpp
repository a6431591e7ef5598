#include "tweaks/percent.h"

namespace mf::tweaks {
namespace {

constexpr bool IsBlank(wchar_t c) noexcept {
  return c == L' ' || c == L'\t';
}

}  // namespace

std::optional<int> ParsePercent(std::wstring_view text) noexcept {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    value = value * 10 + static_cast<int>(c - L'0');
    // Stopping here keeps a long run of digits from overflowing.
    if (value > 100) return std::nullopt;
  }
  return value;
}

}  // namespace mf::tweaks
