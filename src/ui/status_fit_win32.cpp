/*
 * Measures a status text in a memory device context with the status font, wrapped as the line
 * wraps it, and compares its height in whole lines with the line's box.
 */
#include "ui/status_fit_win32.h"

#include "registry/unique_handles_win32.h"
#include "ui/units.h"
#include "ui/window_layout.h"

namespace mf::ui {

bool FitsStatusLine(Fonts& fonts, const std::wstring& text) {
  const win32::UniqueMemoryDc memory(CreateCompatibleDC(nullptr));
  // Nothing to measure with: the line shows the text as it is.
  if (!memory) return true;
  const HDC dc = memory.get();
  const win32::Selected font(dc, fonts.Get(kStatusFont, false));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int width = TwipsToPixels(kStatusLine.width, fonts.dpi());
  const int height = TwipsToPixels(kStatusLine.height, fonts.dpi());
  // A zero bottom lets DT_CALCRECT grow the box down to the wrapped text's height at the fixed
  // width.
  RECT box{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), -1, &box,
            DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  // With 16-pixel lines, a 40-pixel box holds 2, so text measured at 48 pixels (3 lines) fails; a
  // font reporting no height passes anything.
  return metrics.tmHeight <= 0 || box.bottom / metrics.tmHeight <= height / metrics.tmHeight;
}

}  // namespace mf::ui
