// tweaks::ParsePercent: whatever the text, the result is nothing or a number from 0 to 100,
// and it is a number exactly when the text is decimal digits 0-9 with blanks around them
// whose value (as std::stoi reads it) is at most 100.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "tweaks/percent.h"

namespace {

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t';
}

bool AllAsciiDigits(std::wstring_view text) {
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
  }
  return !text.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring text = mf::fuzz::Utf16Units(data, size);
  mf::fuzz::Show(0, "text", text);
  const auto parsed = mf::tweaks::ParsePercent(text);

  std::wstring_view trimmed = text;
  while (!trimmed.empty() && IsBlank(trimmed.front())) trimmed.remove_prefix(1);
  while (!trimmed.empty() && IsBlank(trimmed.back())) trimmed.remove_suffix(1);

  if (!AllAsciiDigits(trimmed)) {
    MF_FUZZ_CHECK(!parsed.has_value());
    return 0;
  }
  // Leading zeros do not change the value; what remains fits std::stoi when it has at
  // most three digits, and a longer number is above 100 anyway.
  std::wstring_view significant = trimmed;
  while (significant.size() > 1 && significant.front() == L'0') significant.remove_prefix(1);
  if (significant.size() > 3) {
    MF_FUZZ_CHECK(!parsed.has_value());
    return 0;
  }
  const int value = std::stoi(std::wstring(significant));
  if (value > 100) {
    MF_FUZZ_CHECK(!parsed.has_value());
  } else {
    MF_FUZZ_CHECK(parsed.has_value());
    MF_FUZZ_CHECK(*parsed >= 0 && *parsed <= 100);
    MF_FUZZ_CHECK(*parsed == value);
  }
  return 0;
}
