/*
 * Builds a modeless dialog that searches nothing itself: its buttons emit request signals, and the
 * receiver reads the texts and options back through the accessors. The three action buttons are
 * enabled only while there is text to find. The dialog deletes itself when closed, so it must be
 * created with new, and a pointer kept elsewhere must not be used after that.
 */
#include "ide/replace_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ide/find_dialog.h"

namespace zepbc::ide {

ReplaceDialog::ReplaceDialog(const QString& findText, QWidget* owner) : QDialog(owner) {
  setObjectName("ReplaceDlg");
  setWindowTitle("Replace");
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose);

  auto* findLabel = new QLabel("Fi&nd what:", this);
  findEdit_ = new QLineEdit(findText, this);
  findEdit_->setObjectName("findWhat");
  // Also shortens a findText passed in that is longer than the limit.
  findEdit_->setMaxLength(FindDialog::kFindTextCapacity);
  findLabel->setBuddy(findEdit_);
  auto* replaceLabel = new QLabel("Re&place with:", this);
  replaceEdit_ = new QLineEdit(this);
  replaceEdit_->setObjectName("replaceWith");
  replaceEdit_->setMaxLength(FindDialog::kFindTextCapacity);
  replaceLabel->setBuddy(replaceEdit_);
  wholeWord_ = new QCheckBox("Match &whole word only", this);
  wholeWord_->setObjectName("wholeWord");
  matchCase_ = new QCheckBox("Match &case", this);
  matchCase_->setObjectName("matchCase");

  auto* findNext = new QPushButton("&Find Next", this);
  findNext->setObjectName("findNext");
  findNext->setDefault(true);
  auto* replace = new QPushButton("&Replace", this);
  replace->setObjectName("replace");
  auto* replaceAll = new QPushButton("Replace &All", this);
  replaceAll->setObjectName("replaceAll");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cancel");
  // The edit got its text before textChanged is connected below, so the starting state has to be
  // set here.
  for (QPushButton* button : {findNext, replace, replaceAll}) button->setEnabled(!findText.isEmpty());

  auto* grid = new QGridLayout(this);
  grid->addWidget(findLabel, 0, 0);
  grid->addWidget(findEdit_, 0, 1);
  grid->addWidget(findNext, 0, 2);
  grid->addWidget(replaceLabel, 1, 0);
  grid->addWidget(replaceEdit_, 1, 1);
  grid->addWidget(replace, 1, 2);
  grid->addWidget(wholeWord_, 2, 0, 1, 2);
  grid->addWidget(replaceAll, 2, 2);
  grid->addWidget(matchCase_, 3, 0, 1, 2);
  grid->addWidget(cancel, 3, 2);

  // The button pointers are copied into the handler, as the local variables end with the
  // constructor while the buttons live on as children of the dialog.
  connect(findEdit_, &QLineEdit::textChanged, this, [=](const QString& text) {
    for (QPushButton* button : {findNext, replace, replaceAll}) button->setEnabled(!text.isEmpty());
  });
  connect(findNext, &QPushButton::clicked, this, &ReplaceDialog::findNextRequested);
  connect(replace, &QPushButton::clicked, this, &ReplaceDialog::replaceRequested);
  connect(replaceAll, &QPushButton::clicked, this, &ReplaceDialog::replaceAllRequested);
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

QString ReplaceDialog::findText() const { return findEdit_->text(); }
QString ReplaceDialog::replaceText() const { return replaceEdit_->text(); }
// The values are given by position, match case before whole word. Both are bools, so a swap would
// still compile.
FindOptions ReplaceDialog::options() const { return {matchCase_->isChecked(), wholeWord_->isChecked()}; }

}  // namespace zepbc::ide
