#include "ui/look_win32.h"

#include "ui/picture_scale.h"

namespace mf::ui {

Fonts::~Fonts() {
  for (auto& e : fonts_) DeleteObject(e.font);
}

HFONT Fonts::Get(int hundredths_of_point, bool bold) {
  for (auto& e : fonts_) {
    if (e.hundredths == hundredths_of_point && e.bold == bold) return e.font;
  }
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

namespace {

// A copy of `source` made smaller (or larger) to width x height, with halftone filtering.
HBITMAP Resized(HBITMAP source, int width, int height) {
  BITMAP info{};
  GetObjectW(source, sizeof info, &info);
  const HDC screen = GetDC(nullptr);
  const HBITMAP target = CreateCompatibleBitmap(screen, width, height);
  const HDC from = CreateCompatibleDC(screen);
  const HDC to = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  const HGDIOBJ old_from = SelectObject(from, source);
  const HGDIOBJ old_to = SelectObject(to, target);
  SetStretchBltMode(to, HALFTONE);
  SetBrushOrgEx(to, 0, 0, nullptr);
  StretchBlt(to, 0, 0, width, height, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  SelectObject(from, old_from);
  SelectObject(to, old_to);
  DeleteDC(from);
  DeleteDC(to);
  return target;
}

}  // namespace

HBITMAP Pictures::Get(int id, int width, int height) {
  for (auto& e : bitmaps_) {
    if (e.id == id) return e.bitmap;
  }
  auto bitmap = static_cast<HBITMAP>(LoadImageW(instance_, MAKEINTRESOURCEW(PictureId(id, dpi_)),
                                                IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  const int w = PictureSize(width, dpi_);
  const int h = PictureSize(height, dpi_);
  BITMAP info{};
  if (bitmap != nullptr && GetObjectW(bitmap, sizeof info, &info) != 0 &&
      (info.bmWidth != w || info.bmHeight != h)) {
    const HBITMAP resized = Resized(bitmap, w, h);
    DeleteObject(bitmap);
    bitmap = resized;
  }
  bitmaps_.push_back({id, bitmap});
  return bitmap;
}

Colours Colours::Read() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  return ForContrast(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
                     (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0);
}

Colours Colours::ForContrast(bool high_contrast) {
  Colours c;
  if (high_contrast) {
    c.high_contrast = true;
    c.window = GetSysColor(COLOR_WINDOW);
    c.text = GetSysColor(COLOR_WINDOWTEXT);
    c.border = GetSysColor(COLOR_WINDOWTEXT);
    c.status = GetSysColor(COLOR_WINDOWTEXT);
    c.current = GetSysColor(COLOR_HIGHLIGHT);
    c.current_text = GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  return c;
}

HBRUSH Colours::WindowBrush() const noexcept {
  return high_contrast ? GetSysColorBrush(COLOR_WINDOW)
                       : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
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
