#include "registry/read_back.h"

#include <cstdint>

namespace mf::registry {
namespace {

// 80002 as "80,002".
std::wstring Grouped(std::size_t n) {
  std::wstring digits = std::to_wstring(n);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, L',');
  return digits;
}

}  // namespace

bool TextReadsBack(std::wstring_view text) noexcept {
  // Where wchar_t holds whole code points, one beyond U+FFFF takes two UTF-16 units.
  std::size_t units = 0;
  for (const wchar_t c : text) units += (static_cast<std::uint32_t>(c) >> 16) != 0 ? 2 : 1;
  return ReadsBack((units + 1) * 2);
}

std::wstring TooLargeToReadBack(std::size_t bytes) {
  return Grouped(bytes) + L" bytes, more than the " + Grouped(kMaxValueBytes) +
         L" bytes (a text of 32,768 characters) that can be read back";
}

}  // namespace mf::registry
