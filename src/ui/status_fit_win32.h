// Whether a text fits the status line whole: measured as the line draws it (left-aligned,
// wrapped at word breaks, a word longer than the line broken) in the line's font, against
// the lines its box holds at the window's DPI.
#pragma once

#include <windows.h>

#include <string>

#include "ui/look_win32.h"

namespace mf::ui {

[[nodiscard]] bool FitsStatusLine(Fonts& fonts, const std::wstring& text);

}  // namespace mf::ui
