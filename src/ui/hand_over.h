// The one command line the window program takes: the argument a copy gives to the elevated
// copy it starts, naming the page to open and the one-time token that copy made for it. The
// new copy then takes over from the old one instead of handing the start to it, but only when
// the token is the live one of a copy that asked (see hand_over_token_win32.h): the argument
// typed by hand, or replayed, only activates the running copy. Any other command line is
// ignored.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/navigation.h"

namespace mf::ui {

inline constexpr std::wstring_view kHandOverPrefix = L"--marrowfen-hand-over=";
// A token is 128 random bits in lower-case hex digits.
inline constexpr std::size_t kHandOverTokenDigits = 32;

struct HandOver {
  Frame page{};
  std::wstring token;
  friend bool operator==(const HandOver&, const HandOver&) = default;
};

// The argument that asks a new copy to take over with `page` open:
// "--marrowfen-hand-over=FraCompMisc:<token>"; empty for a frame that is not a page or a token
// that is not 32 lower-case hex digits.
[[nodiscard]] std::wstring HandOverArgument(Frame page, std::wstring_view token);

// The page and token when the arguments (without the program's name) are exactly one
// hand-over argument naming a page frame, letter case included, and a well-formed token;
// nothing otherwise.
[[nodiscard]] std::optional<HandOver> ParseHandOver(std::span<const std::wstring> arguments);

}  // namespace mf::ui
