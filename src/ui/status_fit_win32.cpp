#include "ui/status_fit_win32.h"

#include "ui/units.h"
#include "ui/window_layout.h"

namespace mf::ui {

bool FitsStatusLine(Fonts& fonts, const std::wstring& text) {
  const HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return true;  // nothing to measure with: the line shows the text as it is
  const HGDIOBJ old = SelectObject(dc, fonts.Get(kStatusFont, false));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int width = TwipsToPixels(kStatusLine.width, fonts.dpi());
  const int height = TwipsToPixels(kStatusLine.height, fonts.dpi());
  RECT box{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), -1, &box,
            DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteDC(dc);
  return metrics.tmHeight <= 0 || box.bottom / metrics.tmHeight <= height / metrics.tmHeight;
}

}  // namespace mf::ui
