/*
 * Caches fonts and bitmaps so each is made once per owner and deleted with it; callers must not
 * delete what Get returns. DrawBitmap copies a bitmap through a temporary memory device context.
 */
#include "ui/gdi_resources_win32.h"

namespace mf::ui {

Fonts::~Fonts() {
  for (auto& e : fonts_) DeleteObject(e.font);
}

HFONT Fonts::Get(int hundredths_of_point, bool bold) {
  for (auto& e : fonts_) {
    if (e.hundredths == hundredths_of_point && e.bold == bold) return e.font;
  }
  // The negative height asks for that character height in pixels: 8 pt (800) at 96 DPI gives
  // MulDiv(800, 96, 7200) = 11 after rounding.
  const HFONT font =
      CreateFontW(-MulDiv(hundredths_of_point, dpi_, 7200), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL,
                  FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Verdana");
  fonts_.push_back({hundredths_of_point, bold, font});
  return font;
}

Pictures::~Pictures() {
  for (auto& e : bitmaps_) {
    if (e.bitmap != nullptr) DeleteObject(e.bitmap);
  }
}

HBITMAP Pictures::Get(int id) {
  for (auto& e : bitmaps_) {
    if (e.id == id) return e.bitmap;
  }
  const auto bitmap = static_cast<HBITMAP>(
      LoadImageW(instance_, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  // A failed load is cached as null too, so the same id is not loaded again.
  bitmaps_.push_back({id, bitmap});
  return bitmap;
}

void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
  if (bitmap == nullptr) return;
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  const HDC memory = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

}  // namespace mf::ui
