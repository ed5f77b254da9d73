/*
 * Plays the user for the GUI tests by replying from queues that a test fills beforehand. Messages,
 * file dialogs and other dialogs are recorded before the reply is looked up, so a test can see a
 * question even when nothing was scripted for it. Replies leave their queue from the front, one
 * per question, and an exhausted queue marks the test as failed yet still yields a cancelling
 * reply, so the caller carries on instead of waiting.
 */
#include "support/scripted_user.h"

#include <gtest/gtest.h>

namespace zepbc::ide::testing {

namespace {

// The next scripted answer, or `none` (and a failure) when the script has run out.
template <typename T>
T NextAnswer(std::deque<T>& script, const char* what, const QString& context, T none) {
  if (script.empty()) {
    ADD_FAILURE() << "unexpected " << what << ": " << context.toStdString();
    return none;
  }
  // Moved out before the pop, because pop_front destroys the element.
  T answer = std::move(script.front());
  script.pop_front();
  return answer;
}

}  // namespace

QMessageBox::StandardButton ScriptedUser::showMessage(const MessageRequest& request) {
  messages.push_back({request.icon, request.caption, request.text, request.buttons});
  if (request.buttons == QMessageBox::Ok) return QMessageBox::Ok;
  return NextAnswer(answers, "question", request.text, QMessageBox::Cancel);
}

QString ScriptedUser::openFileName(const FileDialogRequest& request) {
  fileDialogs.push_back(request);
  return NextAnswer(openNames, "open dialog", request.caption, QString());
}

QString ScriptedUser::saveFileName(const FileDialogRequest& request) {
  fileDialogs.push_back(request);
  return NextAnswer(saveNames, "save dialog", request.caption, QString());
}

int ScriptedUser::execDialog(QDialog& dialog) {
  dialogNames.push_back(dialog.objectName());
  DialogScript script = NextAnswer(dialogs, "dialog", dialog.objectName(), DialogScript());
  // An exhausted queue yields an empty std::function, and calling that would throw, so it counts
  // as a rejected dialog.
  return script ? script(dialog) : int(QDialog::Rejected);
}

bool ScriptedUser::choosePrintOptions(QPrinter& printer, QWidget*) {
  PrintScript script = NextAnswer(printOptions, "print dialog", QString(), PrintScript());
  return script && script(printer);
}

std::vector<QString> ScriptedUser::messageTexts() const {
  std::vector<QString> texts;
  for (const RecordedMessage& message : messages) texts.push_back(message.text);
  return texts;
}

}  // namespace zepbc::ide::testing
