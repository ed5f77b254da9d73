#include "ide/ports_progress_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zepbc::ide {

namespace {

// The grid's columns, left to right.
enum Column { kDeviceColumn, kDescriptionColumn, kBarColumn, kStateColumn, kYesColumn, kNoColumn };

QPushButton* AnswerButton(const char* text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setAutoDefault(false);
  button->hide();
  return button;
}

}  // namespace

PortsProgressWindow::PortsProgressWindow(const download::PortRows& rows) : QDialog(nullptr), rows_(rows) {
  setObjectName("PortsProgressDlg");
  setWindowTitle("Progress");
  setModal(false);
  auto* grid = new QGridLayout;
  grid->setColumnStretch(kStateColumn, 1);
  widgets_.resize(rows.size());
  for (std::size_t port = 0; port < rows.size(); ++port) addRow(port, *grid);

  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("id2");
  connect(cancel_, &QPushButton::clicked, this, [this] {
    cancel_->setEnabled(false);  // taken: every port is being stopped
    emit cancelRequested();
  });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  resize(760, sizeHint().height());
}

void PortsProgressWindow::addRow(std::size_t port, QGridLayout& grid) {
  const int line = static_cast<int>(port);
  const download::PortRow& row = rows_.Row(port);
  grid.addWidget(new QLabel(QString::fromStdString(row.device), this), line, kDeviceColumn);
  auto* description = new QLabel(QString::fromStdString(row.description), this);
  description->setEnabled(false);  // drawn greyed: it says which adapter, the state matters more
  grid.addWidget(description, line, kDescriptionColumn);
  RowWidgets& widgets = widgets_[port];
  widgets.bar = new QProgressBar(this);
  widgets.bar->setRange(0, 100);
  widgets.bar->setFixedWidth(140);
  grid.addWidget(widgets.bar, line, kBarColumn);
  widgets.state = new QLabel(this);
  widgets.state->setMinimumWidth(300);
  widgets.state->setWordWrap(true);
  // Room for a failure and its question from the start, so the rows never jump.
  widgets.state->setMinimumHeight(2 * widgets.state->fontMetrics().lineSpacing());
  grid.addWidget(widgets.state, line, kStateColumn);
  widgets.yes = AnswerButton("&Yes", this);
  widgets.no = AnswerButton("&No", this);
  grid.addWidget(widgets.yes, line, kYesColumn);
  grid.addWidget(widgets.no, line, kNoColumn);
  connect(widgets.yes, &QPushButton::clicked, this, [this, port] { emit answered(port, true); });
  connect(widgets.no, &QPushButton::clicked, this, [this, port] { emit answered(port, false); });
  refresh(port);
}

void PortsProgressWindow::refresh(std::size_t port) {
  const RowWidgets& widgets = widgets_[port];
  widgets.bar->setValue(rows_.Row(port).percent);
  widgets.state->setText(QString::fromStdString(rows_.StateText(port)));
  const bool asking = rows_.Row(port).state == download::PortState::kAsking;
  widgets.yes->setVisible(asking);
  widgets.no->setVisible(asking);
}

void PortsProgressWindow::reject() { cancel_->click(); }

}  // namespace zepbc::ide
