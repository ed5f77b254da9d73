#pragma once

// Where a tool window opens beside the frame, so that it does not cover the text it reports on.

#include <QRect>
#include <QSize>

class QWidget;

namespace zepbc::ide {

// The frame rectangle for a window of frame size `size` beside `anchor` (a frame rectangle)
// on the screen area `available`: right of the anchor when it fits there, else left of it,
// else at the area's right edge, over the anchor's right part, since program lines start at
// the left. Never outside `available` when it fits in it.
QRect PlaceBeside(const QRect& anchor, QSize size, const QRect& available);

// Places the not yet shown top-level `window` beside the shown `anchor` on the anchor's screen.
// A window manager adds its frame only once the window is shown, so the window's frame is taken
// to be the anchor's: the window's own position is then set, which every platform keeps.
void PlaceWindowBeside(QWidget& window, const QWidget& anchor);

}  // namespace zepbc::ide
