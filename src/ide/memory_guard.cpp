/*
 * Event delivery runs inside one try block, so a std::bad_alloc thrown while an event is handled
 * ends as an error message and a false result.
 */
#include "ide/memory_guard.h"

#include <new>

#include "ide/user_interaction.h"

namespace zepbc::ide {

bool DeliverGuarded(const std::function<bool()>& deliver, UserInteraction& user) {
  try {
    return deliver();
  } catch (const std::bad_alloc&) {
    user.showMessage({nullptr, QMessageBox::Critical, "Error", kOutOfMemoryMessage, QMessageBox::Ok});
    return false;
  }
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  return DeliverGuarded([&] { return QApplication::notify(receiver, event); }, user_);
}

}  // namespace zepbc::ide
