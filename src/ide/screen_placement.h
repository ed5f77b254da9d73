#pragma once

// Where a window of the IDE may stand: on the screen its frame is on, inside that screen's
// available part (no panel, no edge crossed), borders included.

#include <QRect>

class QWidget;

namespace zepbc::ide {

// `wanted` (the window's top-left as move() takes it, and its client size) moved in from any
// edge it would cross and made no larger than the available part of `frame`'s screen.
QRect WithinFramesScreen(QRect wanted, const QWidget& window, const QWidget* frame);

// Moves and sizes `window` to WithinFramesScreen(wanted, ...).
void PlaceWithinFramesScreen(QWidget& window, QRect wanted, const QWidget* frame);

}  // namespace zepbc::ide
