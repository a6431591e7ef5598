// Reads the recycle bin's maximum size as the user typed it or as it was stored.
#pragma once

#include <optional>
#include <string_view>

namespace mf::tweaks {

// A whole number from 0 to 100 written in decimal digits 0-9, with blanks (spaces and
// tabs) allowed around it: " 7" gives 7, "007" gives 7. Anything else - the empty text,
// a sign, a point, an exponent, letters, other digits, blanks inside, a number above 100 -
// gives nothing. Never throws and never overflows, however long the text.
[[nodiscard]] std::optional<int> ParsePercent(std::wstring_view text) noexcept;

}  // namespace mf::tweaks
