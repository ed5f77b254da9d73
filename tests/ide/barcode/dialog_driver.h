#pragma once

// Test helpers for the barcode dialogs: finding controls by id, typing into fields, and
// answering the modal dialogs and message boxes that a click opens.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "configure/barcode_slots.h"
#include "ide/dialogs/configure_names.h"
#include "ide/widgets/control_binding.h"

namespace zepbc::ide::testing {

using configure::AllParameterDialogs;

template <class Widget>
Widget* Control(QWidget* root, int id) {
  auto* widget = root->findChild<Widget*>(ControlName(id));
  EXPECT_NE(widget, nullptr) << "no control id" << id << " in " << root->objectName().toStdString();
  return widget;
}

// Replaces the field's text by typing, one key at a time, so every correction runs.
inline void Type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(edit, Qt::Key_Backspace);
    return;
  }
  QTest::keyClicks(edit, text);
}

// Moves the keyboard focus from one field to another, as Tab would.
inline void LeaveField(QLineEdit* from, QWidget* to) {
  QApplication::setActiveWindow(from->window());
  from->setFocus(Qt::TabFocusReason);
  to->setFocus(Qt::TabFocusReason);
  if (from->hasFocus()) ADD_FAILURE() << "the field kept the focus";
}

// Clicks near the left edge, where a check box or radio button has its indicator (a wide
// cell's centre can lie outside a short label).
inline void Click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(8, button->width() / 2), button->height() / 2));
}

// Picks a list item as the user does (the dialogs react to activation).
inline void Pick(QComboBox* list, int item) {
  list->setCurrentIndex(item);
  emit list->activated(item);
}

// Runs `action` on the next modal dialog or message box whose objectName is `name` (an
// empty name matches a message box) once it is shown. A dialog that never appears fails
// the test instead of hanging it: the modal widget that is up then is rejected.
inline void WhenModal(const QString& name, std::function<void(QWidget*)> action) {
  auto* poll = new QTimer;
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  QObject::connect(poll, &QTimer::timeout, [poll, started, name, action = std::move(action)] {
    QWidget* modal = QApplication::activeModalWidget();
    const bool matches = modal != nullptr && modal->isVisible() &&
                         (name.isEmpty() ? qobject_cast<QMessageBox*>(modal) != nullptr : modal->objectName() == name);
    if (matches) {
      poll->stop();
      poll->deleteLater();
      action(modal);
      return;
    }
    if (started->elapsed() > 5000) {
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "modal " << name.toStdString() << " never appeared";
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    }
  });
  poll->start(5);
}

inline void Accept(QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); }
inline void Reject(QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); }

// Presses a message box's button of this role.
inline void Answer(QWidget* box, QMessageBox::StandardButton button) {
  qobject_cast<QMessageBox*>(box)->button(button)->click();
}

}  // namespace zepbc::ide::testing
