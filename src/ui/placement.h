// Where a top-level window goes on the screen, kept free of Win32 so that it is tested
// natively.
#pragma once

namespace mf::ui {

struct Point {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(Point, Point) = default;
};

// The top-left corner of a window of `width` x `height` pixels in a work area (the screen
// less the taskbar): centred; but along a side where the window is larger than the work area,
// at the work area's start, so that its caption and its top-left controls stay on screen.
constexpr Point PlaceInWorkArea(int work_left, int work_top, int work_width, int work_height,
                                int width, int height) noexcept {
  return {width > work_width ? work_left : work_left + (work_width - width) / 2,
          height > work_height ? work_top : work_top + (work_height - height) / 2};
}

}  // namespace mf::ui
