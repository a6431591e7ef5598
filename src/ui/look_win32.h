// How a window looks: its fonts and pictures at its DPI, each made once and kept until the
// window goes (controls refer to them and do not own them), and its colours, which follow
// Windows' high-contrast mode.
#pragma once

#include <windows.h>

#include <vector>

#include "registry/unique_handles_win32.h"

namespace mf::ui {

// Verdana fonts at the window's DPI.
class Fonts {
 public:
  explicit Fonts(int dpi) : dpi_(dpi) {}
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  HFONT Get(int hundredths_of_point, bool bold);
  [[nodiscard]] int dpi() const noexcept { return dpi_; }

 private:
  struct Entry {
    int hundredths;
    bool bold;
    win32::UniqueFont font;
  };
  int dpi_;
  std::vector<Entry> fonts_;
};

// The program's pictures at the window's DPI: each drawn for the nearest larger size
// (picture_scale.h) and, when the DPI asks for a size between those, made smaller with
// halftone filtering.
class Pictures {
 public:
  Pictures(HINSTANCE instance, int dpi) : instance_(instance), dpi_(dpi) {}
  Pictures(const Pictures&) = delete;
  Pictures& operator=(const Pictures&) = delete;
  // The picture with this resource id, `width` x `height` pixels at 96 DPI, at the window's
  // DPI; null when it cannot be loaded.
  HBITMAP Get(int id, int width, int height);

 private:
  struct Entry {
    int id;
    win32::UniqueBitmap bitmap;
  };
  HINSTANCE instance_;
  int dpi_;
  std::vector<Entry> bitmaps_;
};

// The colours of frames, labels and the window's own controls: white and black, or in
// high-contrast mode the system's colours.
struct Colours {
  bool high_contrast = false;
  COLORREF window = RGB(255, 255, 255);
  COLORREF text = RGB(0, 0, 0);
  COLORREF border = RGB(190, 190, 190);
  COLORREF status = RGB(170, 20, 20);
  COLORREF current = RGB(218, 240, 237);  // behind the caption of the current choice
  COLORREF current_text = RGB(0, 0, 0);

  // The colours as Windows' settings now ask.
  static Colours Read();
  // The colours with high-contrast mode on (the system's) or off (the window's own).
  static Colours ForContrast(bool high_contrast);
  bool operator==(const Colours&) const = default;
  // A text colour of the layout's own, or the system's text colour in high-contrast mode.
  [[nodiscard]] COLORREF Text(COLORREF own) const noexcept { return high_contrast ? text : own; }
  // The brush of the window colour; it belongs to the system and is never deleted.
  [[nodiscard]] HBRUSH WindowBrush() const noexcept;
};

struct Look {
  Look(HINSTANCE instance, int dpi) : fonts(dpi), pictures(instance, dpi) {}
  Fonts fonts;
  Pictures pictures;
  Colours colours = Colours::Read();
  [[nodiscard]] int dpi() const noexcept { return fonts.dpi(); }
};

// Draws a bitmap at its own size with its top-left corner at (x, y); nothing for null.
void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y);

}  // namespace mf::ui
