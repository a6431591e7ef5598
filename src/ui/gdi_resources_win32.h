// The fonts and pictures of a window at its DPI, each made once and kept until the window
// goes: controls refer to them and do not own them.
#pragma once

#include <windows.h>

#include <vector>

namespace mf::ui {

// Verdana fonts at the window's DPI.
class Fonts {
 public:
  explicit Fonts(int dpi) : dpi_(dpi) {}
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  HFONT Get(int hundredths_of_point, bool bold);
  [[nodiscard]] int dpi() const noexcept { return dpi_; }

 private:
  struct Entry {
    int hundredths;
    bool bold;
    HFONT font;
  };
  int dpi_;
  std::vector<Entry> fonts_;
};

// The program's bitmaps, loaded from its resources.
class Pictures {
 public:
  explicit Pictures(HINSTANCE instance) : instance_(instance) {}
  ~Pictures();
  Pictures(const Pictures&) = delete;
  Pictures& operator=(const Pictures&) = delete;
  // The bitmap with this resource id, or null when it cannot be loaded.
  HBITMAP Get(int id);

 private:
  struct Entry {
    int id;
    HBITMAP bitmap;
  };
  HINSTANCE instance_;
  std::vector<Entry> bitmaps_;
};

// Draws a bitmap at its natural size with its top-left corner at (x, y); nothing for null.
void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y);

}  // namespace mf::ui
