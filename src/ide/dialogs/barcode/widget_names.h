#pragma once

// Controls named by their ids, for the barcode dialogs' widget code; the tables' texts reach
// Qt through Latin1 (ide/qt_text.h).

#include "ide/qt_text.h"
#include "ide/widgets/control_binding.h"

namespace zepbc::ide {

// Gives a control with an id its objectName `id<number>`; id 0 means the control has none.
template <class Widget>
Widget* Named(Widget* widget, int id) {
  if (id != 0) widget->setObjectName(ControlName(id));
  return widget;
}

}  // namespace zepbc::ide
