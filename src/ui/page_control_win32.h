// The window of one control of a settings page, made from its layout row: class, styles,
// place and font. What ties it to its model is the frame's part (frame_win32.h).
#pragma once

#include <windows.h>

#include "tweaks/layout.h"
#include "ui/look_win32.h"

namespace mf::ui {

// Page controls use Verdana 8.25 pt.
inline constexpr int kPageFont = 825;
// A text box narrower than this (twips) holds a number of a few digits: the recycle bin's
// percentage, 375 twips wide. Such a box centres its number and gives it all its width.
inline constexpr int kNumberBoxWidth = 600;

// Creates the control in `parent` at the row's place, scaled to the fonts' DPI.
HWND CreatePageControl(HWND parent, const tweaks::ControlSpec& spec, Fonts& fonts, int id);

}  // namespace mf::ui
