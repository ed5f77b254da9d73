#pragma once

// A drop-down list of fixed texts whose stored value is the index of the chosen one (the
// port settings' lists). An index the list does not have shows no selection.

#include <QComboBox>

#include "ide/qt_text.h"

namespace zepbc::ide {

template <typename Labels>
QComboBox* MakeIndexList(QWidget* parent, const char* name, const Labels& labels, int current) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  for (const auto& label : labels) list->addItem(Latin1(label));
  list->setCurrentIndex(current >= 0 && current < list->count() ? current : -1);
  return list;
}

}  // namespace zepbc::ide
