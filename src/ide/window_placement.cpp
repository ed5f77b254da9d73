/*
 * Computes where a window goes next to another and moves it there. PlaceBeside is pure rectangle
 * arithmetic on outer frames; PlaceWindowBeside feeds it sizes with the anchor's frame added, then
 * converts the result back to the client area that setGeometry expects.
 */
#include "ide/window_placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zepbc::ide {

QRect PlaceBeside(const QRect& anchor, QSize size, const QRect& available) {
  int x = available.right() + 1 - size.width();
  // QRect::right() is left + width - 1, hence each + 1: an anchor at 100 to 1299 and a 400-pixel
  // window need 1300 + 400 <= 1920 on a 1920-pixel area, giving x = 1300.
  if (anchor.right() + 1 + size.width() <= available.right() + 1) {
    x = anchor.right() + 1;
  } else if (anchor.left() - size.width() >= available.left()) {
    x = anchor.left() - size.width();
  }
  x = std::max(x, available.left());
  // For a window taller than the area this stays at the top, as std::clamp needs ordered bounds.
  const int lowest = std::max(available.top(), available.bottom() + 1 - size.height());
  const int y = std::clamp(anchor.top(), available.top(), lowest);
  return QRect(QPoint(x, y), size);
}

void PlaceWindowBeside(QWidget& window, const QWidget& anchor) {
  const QScreen* screen = anchor.screen();
  if (screen == nullptr) return;
  window.adjustSize();
  const QRect anchorFrame = anchor.frameGeometry();
  const QPoint frameOffset = anchor.geometry().topLeft() - anchorFrame.topLeft();
  const QSize frameExtra = anchorFrame.size() - anchor.size();
  const QRect frame = PlaceBeside(anchorFrame, window.size() + frameExtra, screen->availableGeometry());
  window.setGeometry(QRect(frame.topLeft() + frameOffset, window.size()));
}

}  // namespace zepbc::ide
