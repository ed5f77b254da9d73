#pragma once

// Where a tool window opens beside the frame, so that it does not cover the text it reports on.

#include <QRect>
#include <QSize>

namespace zepbc::ide {

// The frame rectangle for a window of frame size `size` beside `anchor` (a frame rectangle)
// on the screen area `available`: right of the anchor when it fits there, else left of it,
// else at the area's right edge, over the anchor's right part, since program lines start at
// the left. Never outside `available` when it fits in it.
QRect PlaceBeside(const QRect& anchor, QSize size, const QRect& available);

}  // namespace zepbc::ide
