// The sizes each picture is drawn at: 100, 125, 150 and 200 per cent of its size at 96 DPI.
// tools/draw_pictures.py draws every picture at each, and the resource id of a size is the
// picture's id plus 1000 times the size's step.
#pragma once

#include <array>

namespace mf::ui {

inline constexpr std::array<int, 4> kPictureScales{100, 125, 150, 200};
inline constexpr int kPictureStepIds = 1000;

// The step whose pictures suit a DPI: the smallest at least as large as the DPI needs (so a
// picture is only ever made smaller, which keeps it sharp), or the largest.
constexpr int PictureStep(int dpi) noexcept {
  for (int step = 0; step < static_cast<int>(kPictureScales.size()); ++step) {
    if (kPictureScales[static_cast<std::size_t>(step)] * 96 >= dpi * 100) return step;
  }
  return static_cast<int>(kPictureScales.size()) - 1;
}

// The resource id of a picture drawn for a DPI.
constexpr int PictureId(int id, int dpi) noexcept {
  return id + kPictureStepIds * PictureStep(dpi);
}

// A picture's size in pixels at a DPI, from its size at 96 DPI, rounded as the layout rounds
// twips (tools/draw_pictures.py rounds the same way).
constexpr int PictureSize(int size_at_96, int dpi) noexcept {
  return (size_at_96 * dpi * 2 + 96) / (96 * 2);
}

}  // namespace mf::ui
