// The one command line the window program takes: the argument a copy gives to the elevated
// copy it starts, naming the page to open. The new copy then takes over from the old one
// instead of handing the start to it. Any other command line is ignored.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/navigation.h"

namespace mf::ui {

inline constexpr std::wstring_view kHandOverPrefix = L"--marrowfen-hand-over=";

// The argument that asks a new copy to take over with `page` open ("--marrowfen-hand-over=
// fraCompMisc"); empty for a frame that is not a page.
[[nodiscard]] std::wstring HandOverArgument(Frame page);

// The page to open when the arguments (without the program's name) are exactly one
// hand-over argument naming a page frame, letter case included; nothing otherwise.
[[nodiscard]] std::optional<Frame> ParseHandOver(std::span<const std::wstring> arguments);

}  // namespace mf::ui
