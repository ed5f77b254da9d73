// Where a tool window opens beside the frame, on a 1000 x 700 screen area.

#include <gtest/gtest.h>

#include "ide/window_placement.h"

namespace zepbc::ide {
namespace {

TEST(WindowPlacementTest, BesideTheFrameWhereItFits) {
  const QRect available(0, 0, 1000, 700);
  struct Case {
    const char* what;
    QRect frame;
    QSize size;
    QPoint expected;
  };
  // With a 400-wide window, a frame spanning 500 to 1000 sends it left to 500 - 400 = 100; a
  // full-width frame leaves neither side, so 1000 - 400 = 600. A top of 600 plus height 300 would
  // pass 700, hence 400.
  const Case cases[] = {
      {"right of the frame", {0, 50, 500, 400}, {400, 300}, {500, 50}},
      {"exactly up to the right edge", {0, 0, 600, 400}, {400, 300}, {600, 0}},
      {"left of a frame at the right", {500, 20, 500, 400}, {400, 300}, {100, 20}},
      {"at the right edge over a wide frame", {0, 0, 1000, 700}, {400, 300}, {600, 0}},
      {"raised to stay on the screen", {0, 600, 500, 100}, {400, 300}, {500, 400}},
      {"wider than the screen: from its left", {0, 0, 1000, 700}, {1200, 300}, {0, 0}},
  };
  for (const Case& c : cases) {
    // Comparing whole rectangles also proves the size is kept, even 1200 wide on a 1000-wide area.
    EXPECT_EQ(PlaceBeside(c.frame, c.size, available), QRect(c.expected, c.size)) << c.what;
  }
}

TEST(WindowPlacementTest, OnAScreenAreaThatDoesNotStartAtTheOrigin) {
  const QRect available(1920, 30, 1280, 994);  // a second screen below a top panel
  EXPECT_EQ(PlaceBeside({1920, 30, 700, 900}, {500, 400}, available).topLeft(), QPoint(2620, 30));
  // The frame ends at the area's right edge, 3200, and 1920 - 500 lies left of the area, so x is
  // 3200 - 500 = 2700; y rises from 0 to 30.
  EXPECT_EQ(PlaceBeside({1920, 0, 1280, 900}, {500, 400}, available).topLeft(), QPoint(2700, 30));
}

}  // namespace
}  // namespace zepbc::ide
