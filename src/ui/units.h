// Twips to pixels at the window's real DPI: 15 twips a pixel at 96 DPI.
#pragma once

namespace mf::ui {

constexpr int TwipsToPixels(int twips, int dpi) noexcept {
  // Rounded to the nearest pixel, like MulDiv.
  const long long scaled = static_cast<long long>(twips) * dpi;
  return static_cast<int>(scaled >= 0 ? (scaled + 720) / 1440 : -((-scaled + 720) / 1440));
}

static_assert(TwipsToPixels(12015, 96) == 801 && TwipsToPixels(8655, 96) == 577);
static_assert(TwipsToPixels(15, 144) == 2 && TwipsToPixels(-120, 96) == -8);

}  // namespace mf::ui
