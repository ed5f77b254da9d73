#include "support/scripted_user.h"

#include <gtest/gtest.h>

namespace zepbc::ide::testing {

QMessageBox::StandardButton ScriptedUser::showMessage(const MessageRequest& request) {
  messages.push_back({request.icon, request.caption, request.text, request.buttons});
  if (request.buttons == QMessageBox::Ok) return QMessageBox::Ok;
  if (answers.empty()) {
    ADD_FAILURE() << "unexpected question: " << request.text.toStdString();
    return QMessageBox::Cancel;
  }
  const QMessageBox::StandardButton answer = answers.front();
  answers.pop_front();
  return answer;
}

QString ScriptedUser::openFileName(const FileDialogRequest& request) {
  fileDialogs.push_back(request);
  if (openNames.empty()) {
    ADD_FAILURE() << "unexpected open dialog: " << request.caption.toStdString();
    return {};
  }
  QString name = openNames.front();
  openNames.pop_front();
  return name;
}

QString ScriptedUser::saveFileName(const FileDialogRequest& request) {
  fileDialogs.push_back(request);
  if (saveNames.empty()) {
    ADD_FAILURE() << "unexpected save dialog: " << request.caption.toStdString();
    return {};
  }
  QString name = saveNames.front();
  saveNames.pop_front();
  return name;
}

int ScriptedUser::execDialog(QDialog& dialog) {
  dialogNames.push_back(dialog.objectName());
  if (dialogs.empty()) {
    ADD_FAILURE() << "unexpected dialog: " << dialog.objectName().toStdString();
    return QDialog::Rejected;
  }
  DialogScript script = std::move(dialogs.front());
  dialogs.pop_front();
  return script(dialog);
}

bool ScriptedUser::choosePrintOptions(QPrinter& printer, QWidget*) {
  if (printOptions.empty()) {
    ADD_FAILURE() << "unexpected print dialog";
    return false;
  }
  PrintScript script = std::move(printOptions.front());
  printOptions.pop_front();
  return script(printer);
}

std::vector<QString> ScriptedUser::messageTexts() const {
  std::vector<QString> texts;
  for (const RecordedMessage& message : messages) texts.push_back(message.text);
  return texts;
}

}  // namespace zepbc::ide::testing
