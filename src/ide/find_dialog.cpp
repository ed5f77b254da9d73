/*
 * Collects a search text and two options without running a search itself. Find Next only emits
 * findNextRequested; MainWindow answers by reading findText() and options() back from the open
 * dialog and searching the editor.
 */
#include "ide/find_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zepbc::ide {

namespace {

// Control ids of the system's find dialog, kept as object names.
constexpr const char* kFindEditId = "id1152";
constexpr const char* kWholeWordId = "id1040";
constexpr const char* kMatchCaseId = "id1041";

}  // namespace

FindDialog::FindDialog(const QString& findText, QWidget* owner) : QDialog(owner) {
  setObjectName("FindDlg");
  setWindowTitle("Find");
  setModal(false);
  // Closing destroys the dialog. MainWindow clears its pointer on destroyed, so the next Find
  // builds a new one with freshly offered text.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* label = new QLabel("Fi&nd what:", this);
  findEdit_ = new QLineEdit(findText, this);
  findEdit_->setObjectName(kFindEditId);
  findEdit_->setMaxLength(kFindTextCapacity);
  findEdit_->selectAll();  // typing replaces what is offered
  label->setBuddy(findEdit_);
  wholeWord_ = new QCheckBox("Match &whole word only", this);
  wholeWord_->setObjectName(kWholeWordId);
  matchCase_ = new QCheckBox("Match &case", this);
  matchCase_->setObjectName(kMatchCaseId);

  findNext_ = new QPushButton("&Find Next", this);
  findNext_->setObjectName("id1");
  findNext_->setDefault(true);
  // Set by hand because the textChanged connection is made further down and the initial text never
  // passes through it.
  findNext_->setEnabled(!findText.isEmpty());
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("id2");

  auto* grid = new QGridLayout(this);
  grid->addWidget(label, 0, 0);
  grid->addWidget(findEdit_, 0, 1, 1, 2);
  grid->addWidget(findNext_, 0, 3);
  grid->addWidget(wholeWord_, 1, 0, 1, 3);
  grid->addWidget(cancel, 1, 3);
  grid->addWidget(matchCase_, 2, 0, 1, 3);

  connect(findEdit_, &QLineEdit::textChanged, this,
          [this](const QString& text) { findNext_->setEnabled(!text.isEmpty()); });
  connect(findNext_, &QPushButton::clicked, this, &FindDialog::findNextRequested);
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

QString FindDialog::findText() const { return findEdit_->text(); }

// Filled by position, match case before whole word, the reverse of the layout on screen. Both are
// bools, so a swap would still compile.
FindOptions FindDialog::options() const { return {matchCase_->isChecked(), wholeWord_->isChecked()}; }

}  // namespace zepbc::ide
