/*
 * Makes and caches a window's fonts and pictures at its DPI, reads its colours and draws bitmaps.
 * Each font or picture is looked up by its key in a vector, made on first request and held by its
 * entry. The raw handle returned stays valid while the owner lives. Pictures load the resource
 * variant PictureId picks and are stretched only when their size differs from the scaled one.
 */
#include "ui/look_win32.h"

#include "ui/picture_scale.h"

namespace mf::ui {

HFONT Fonts::Get(int hundredths_of_point, bool bold) {
  for (auto& e : fonts_) {
    if (e.hundredths == hundredths_of_point && e.bold == bold) return e.font.get();
  }
  win32::UniqueFont font(CreateFontW(-MulDiv(hundredths_of_point, dpi_, 7200), 0, 0, 0,
                                     bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Verdana"));
  // The raw handle is taken before the move, because `font` is empty after it.
  const HFONT made = font.get();
  fonts_.push_back({hundredths_of_point, bold, std::move(font)});
  return made;
}

namespace {

// A copy of `source` made smaller (or larger) to width x height, with halftone filtering.
win32::UniqueBitmap Resized(HBITMAP source, int width, int height) {
  BITMAP info{};
  GetObjectW(source, sizeof info, &info);
  win32::UniqueBitmap target;
  win32::UniqueMemoryDc from;
  win32::UniqueMemoryDc to;
  {
    // The screen DC is released at the end of this block, once the bitmap and both memory DCs
    // exist. The bitmap is made against the screen, because a fresh memory DC would give a one-bit
    // bitmap.
    const win32::WindowDc screen(nullptr);
    target.reset(CreateCompatibleBitmap(screen.get(), width, height));
    from.reset(CreateCompatibleDC(screen.get()));
    to.reset(CreateCompatibleDC(screen.get()));
  }
  const win32::Selected from_source(from.get(), source);
  const win32::Selected to_target(to.get(), target.get());
  SetStretchBltMode(to.get(), HALFTONE);
  // HALFTONE stretching needs the brush origin set again after the mode is chosen.
  SetBrushOrgEx(to.get(), 0, 0, nullptr);
  StretchBlt(to.get(), 0, 0, width, height, from.get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  return target;
}

}  // namespace

HBITMAP Pictures::Get(int id, int width, int height) {
  for (auto& e : bitmaps_) {
    if (e.id == id) return e.bitmap.get();
  }
  win32::UniqueBitmap bitmap(static_cast<HBITMAP>(LoadImageW(
      instance_, MAKEINTRESOURCEW(PictureId(id, dpi_)), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
  const int w = PictureSize(width, dpi_);
  const int h = PictureSize(height, dpi_);
  BITMAP info{};
  // A picture that failed to load, or whose size cannot be read, is cached unchanged, null
  // included.
  if (bitmap && GetObjectW(bitmap.get(), sizeof info, &info) != 0 &&
      (info.bmWidth != w || info.bmHeight != h)) {
    bitmap = Resized(bitmap.get(), w, h);
  }
  const HBITMAP made = bitmap.get();
  bitmaps_.push_back({id, std::move(bitmap)});
  return made;
}

Colours Colours::Read() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  // A failed SystemParametersInfoW call counts as high contrast off.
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
  // With high contrast off, the struct's own default colours are returned.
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
  const win32::UniqueMemoryDc memory(CreateCompatibleDC(dc));
  const win32::Selected selected(memory.get(), bitmap);
  BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory.get(), 0, 0, SRCCOPY);
}

}  // namespace mf::ui
