#pragma once

// Finding and driving the controls of a settings dialog by their ids, as a user would.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "ide/widgets/control_binding.h"

namespace zepbc::ide::dialog_testing {

template <class Widget>
Widget* Control(const QWidget& dialog, int id) {
  auto* widget = dialog.findChild<Widget*>(ControlName(id));
  EXPECT_NE(widget, nullptr) << "no control id" << id << " in " << dialog.objectName().toStdString();
  return widget;
}

// Replaces an edit's text by typing, the way a user selects the text and types over it.
inline void TypeOver(const QWidget& dialog, int id, const char* text) {
  auto* edit = Control<QLineEdit>(dialog, id);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// The text of the label in front of a control (its buddy), or empty.
inline QString LabelOf(const QWidget& dialog, int id) {
  QWidget* control = Control<QWidget>(dialog, id);
  for (QLabel* label : dialog.findChildren<QLabel*>()) {
    if (label->buddy() == control) return label->text();
  }
  return {};
}

inline QString TextOf(const QWidget& dialog, int id) { return Control<QLineEdit>(dialog, id)->text(); }
inline bool IsTicked(const QWidget& dialog, int id) { return Control<QCheckBox>(dialog, id)->isChecked(); }
inline bool IsEnabled(const QWidget& dialog, int id) { return Control<QWidget>(dialog, id)->isEnabled(); }
inline void Click(const QWidget& dialog, int id) { Control<QAbstractButton>(dialog, id)->click(); }
inline void ClickOk(const QWidget& dialog) { Click(dialog, 1); }
inline void ClickCancel(const QWidget& dialog) { Click(dialog, 2); }

}  // namespace zepbc::ide::dialog_testing
