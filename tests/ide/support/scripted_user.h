#pragma once

// A UserInteraction that answers from a script and records what the IDE asked, so tests run
// without anyone at the keyboard. An unexpected question fails the test that caused it.

#include <QDialog>
#include <QMessageBox>

#include <deque>
#include <functional>
#include <vector>

#include "ide/user_interaction.h"

namespace zepbc::ide::testing {

struct RecordedMessage {
  QMessageBox::Icon icon;
  QString caption;
  QString text;
  QMessageBox::StandardButtons buttons;
};

class ScriptedUser final : public UserInteraction {
 public:
  using DialogScript = std::function<int(QDialog&)>;
  using PrintScript = std::function<bool(QPrinter&)>;

  // Answers, used in order; a message with only OK needs no answer.
  std::deque<QMessageBox::StandardButton> answers;
  std::deque<QString> openNames;   // empty string: cancel
  std::deque<QString> saveNames;   // empty string: cancel
  std::deque<DialogScript> dialogs;
  std::deque<PrintScript> printOptions;

  std::vector<RecordedMessage> messages;
  std::vector<FileDialogRequest> fileDialogs;
  std::vector<QString> dialogNames;  // objectName of every dialog run

  QMessageBox::StandardButton showMessage(const MessageRequest& request) override;
  QString openFileName(const FileDialogRequest& request) override;
  QString saveFileName(const FileDialogRequest& request) override;
  int execDialog(QDialog& dialog) override;
  bool choosePrintOptions(QPrinter& printer, QWidget* owner) override;

  // The texts of the recorded messages, in order.
  std::vector<QString> messageTexts() const;
};

}  // namespace zepbc::ide::testing
