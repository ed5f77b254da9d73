#pragma once

// Small helpers shared by the barcode dialogs' widget code: table texts as QStrings and
// controls named by their ids.

#include <QString>
#include <string_view>

#include "ide/widgets/control_binding.h"

namespace zepbc::ide {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Gives a control with an id its objectName `id<number>`; id 0 means the control has none.
template <class Widget>
Widget* Named(Widget* widget, int id) {
  if (id != 0) widget->setObjectName(ControlName(id));
  return widget;
}

}  // namespace zepbc::ide
