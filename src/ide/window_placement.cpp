#include "ide/window_placement.h"

#include <algorithm>

namespace zepbc::ide {

QRect PlaceBeside(const QRect& anchor, QSize size, const QRect& available) {
  int x = available.right() + 1 - size.width();
  if (anchor.right() + 1 + size.width() <= available.right() + 1) {
    x = anchor.right() + 1;
  } else if (anchor.left() - size.width() >= available.left()) {
    x = anchor.left() - size.width();
  }
  x = std::max(x, available.left());
  const int lowest = std::max(available.top(), available.bottom() + 1 - size.height());
  const int y = std::clamp(anchor.top(), available.top(), lowest);
  return QRect(QPoint(x, y), size);
}

}  // namespace zepbc::ide
