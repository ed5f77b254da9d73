// The debugger's headers come before any Qt header (see debug_views.h).
#include "debugger/debug_session.h"

#include "ide/debug_views.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ide/qt_text.h"

namespace zepbc::ide {

namespace {

// A value goes red when the last step changed it and grey when it could not be evaluated.
const QColor kChangedColour(0xc0, 0x00, 0x00);
const QColor kFailedColour(0x80, 0x80, 0x80);

// The table starts with no rows or items; fill() creates them on demand. Cells are read-only and a
// click selects the whole row, so the current row stands for one variable or one watch.
QTableWidget* ValueTable(const char* name, const QString& firstColumn, QWidget* parent) {
  auto* table = new QTableWidget(0, 2, parent);
  table->setObjectName(name);
  table->setHorizontalHeaderLabels({firstColumn, "Value"});
  table->horizontalHeader()->setStretchLastSection(true);
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  return table;
}

QString FrameText(const debugger::Frame& frame) {
  return Latin1(frame.name) + QString("  line %1").arg(frame.line);
}

}  // namespace

// Builds the three panes from top to bottom. The stretch factors 3, 2 and 1 share out the spare
// height, so the variables get about half of it.
DebugViews::DebugViews(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new QLabel("Variables", this));
  variables_ = ValueTable("variables", "Name", this);
  column->addWidget(variables_, 3);

  column->addWidget(new QLabel("Watch", this));
  watchTable_ = ValueTable("watches", "Expression", this);
  column->addWidget(watchTable_, 2);
  auto* row = new QHBoxLayout;
  watchField_ = new QLineEdit(this);
  watchField_->setObjectName("watchField");
  watchField_->setPlaceholderText("expression");
  watchField_->setToolTip("An expression of the program's variables, as COUNT * 2 or LEFT$(A$, 3)");
  auto* add = new QPushButton("&Watch", this);
  add->setObjectName("addWatch");
  // In a dialog, Return clicks an auto-default button; with that off, Return in the field reaches
  // only the returnPressed connection below.
  add->setAutoDefault(false);
  auto* remove = new QPushButton("Remo&ve", this);
  remove->setObjectName("removeWatch");
  remove->setAutoDefault(false);
  row->addWidget(watchField_, 1);
  row->addWidget(add);
  row->addWidget(remove);
  column->addLayout(row);
  // Shared by the button and by Return. The field is cleared even when addWatch() ignored a blank
  // text.
  const auto addTyped = [this] {
    addWatch(watchField_->text());
    watchField_->clear();
  };
  connect(add, &QPushButton::clicked, this, addTyped);
  connect(watchField_, &QLineEdit::returnPressed, this, addTyped);
  // The table row serves as the index into watches_, so rows must keep that list's order. With no
  // current row the index is -1, which removeWatch() ignores.
  connect(remove, &QPushButton::clicked, this, [this] { removeWatch(watchTable_->currentRow()); });

  column->addWidget(new QLabel("Call stack", this));
  callStack_ = new QListWidget(this);
  callStack_->setObjectName("callStack");
  column->addWidget(callStack_, 1);
}

// The debugger takes its expressions as Latin-1 bytes, so a character outside Latin-1 does not
// survive the conversion.
std::vector<std::string> DebugViews::watchExpressions() const {
  std::vector<std::string> expressions;
  for (const QString& watch : watches_) expressions.push_back(watch.toLatin1().toStdString());
  return expressions;
}

// Blank text is ignored and a duplicate is kept as a second watch. Only the list changes here; the
// table follows at the next showSession() with `inspect`.
void DebugViews::addWatch(const QString& expression) {
  if (expression.trimmed().isEmpty()) return;
  watches_ << expression.trimmed();
  emit watchesChanged();
}

void DebugViews::removeWatch(int index) {
  if (index < 0 || index >= watches_.size()) return;
  watches_.removeAt(index);
  emit watchesChanged();
}

// The rows stay; only texts that changed are set, so a repaint after every slice stays cheap.
void DebugViews::fill(QTableWidget& table, const std::vector<debugger::ShownValue>& rows) {
  // Shrinking deletes the surplus rows with their items; added rows have no items yet, hence the
  // null test below.
  table.setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const debugger::ShownValue& shown = rows[static_cast<std::size_t>(row)];
    // Failure wins over change: a row with both flags set is grey. A row with neither goes back to
    // the palette's text colour, which removes the red of an earlier step.
    const QColor colour = shown.failed ? kFailedColour : shown.changed ? kChangedColour : table.palette().text().color();
    for (const auto& [column, text] : {std::pair{0, Latin1(shown.name)}, std::pair{1, Latin1(shown.value)}}) {
      QTableWidgetItem* item = table.item(row, column);
      if (item == nullptr) {
        item = new QTableWidgetItem(text);
        table.setItem(row, column, item);
      } else if (item->text() != text) {
        item->setText(text);
      }
      if (column == 1 && item->foreground().color() != colour) item->setForeground(colour);
    }
  }
}

// Without `inspect` the watch table and the call stack keep what they last showed.
void DebugViews::showSession(const debugger::DebugSession& session, bool inspect) {
  fill(*variables_, session.VariableRows());
  if (!inspect) return;
  fill(*watchTable_, session.WatchRows());
  callStack_->clear();
  for (const debugger::Frame& frame : session.CallStack()) callStack_->addItem(FrameText(frame));
}

// No run: the names stay, as Stop left them; the call stack has no frame.
void DebugViews::clear() { callStack_->clear(); }

}  // namespace zepbc::ide
