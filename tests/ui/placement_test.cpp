#include "ui/placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace mf::ui {
namespace {

struct PlacementCase {
  int work[4];  // left, top, width, height
  int size[2];
  Point expected;
};

TEST(Placement, CentresAWindowThatFitsAndKeepsALargerOneOnScreen) {
  const std::vector<PlacementCase> cases = {
      // The window at 96 DPI (801 x 577 client, 807 x 606 outer) on common screens.
      {{0, 0, 1280, 1024}, {807, 606}, {236, 209}},
      {{0, 0, 1366, 728}, {807, 606}, {279, 61}},
      // At 144 DPI (1202 x 866 client) on a 768-pixel-high screen: on top, centred across.
      {{0, 0, 1366, 728}, {1208, 895}, {79, 0}},
      // Too wide and too high: the work area's top-left corner, wherever the area begins.
      {{0, 40, 1024, 728}, {1208, 895}, {0, 40}},
      {{-1280, 0, 1280, 984}, {1208, 895}, {-1244, 44}},
      // Exactly as large: no offset either way.
      {{10, 20, 800, 600}, {800, 600}, {10, 20}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlaceInWorkArea(c.work[0], c.work[1], c.work[2], c.work[3], c.size[0], c.size[1]),
              c.expected)
        << c.work[0] << "," << c.work[1] << " " << c.work[2] << "x" << c.work[3] << " for "
        << c.size[0] << "x" << c.size[1];
  }
}

}  // namespace
}  // namespace mf::ui
