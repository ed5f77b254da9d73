#pragma once

// The progress window of a download to several terminals: one row per port (the device, its
// description, a bar, what the port is doing or how it ended) and one Cancel for them all. A
// port whose attempt failed asks its retry question in its own row, with Yes and No there,
// so the other ports go on and Cancel stays within reach.

#include <QDialog>

#include <cstddef>
#include <vector>

#include "download/port_rows.h"

class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;

namespace zepbc::ide {

class PortsProgressWindow : public QDialog {
  Q_OBJECT

 public:
  explicit PortsProgressWindow(const download::PortRows& rows);

  // Shows the port's row as the rows now say.
  void refresh(std::size_t port);

  QProgressBar* bar(std::size_t port) const { return widgets_[port].bar; }
  QLabel* stateText(std::size_t port) const { return widgets_[port].state; }
  QPushButton* yesButton(std::size_t port) const { return widgets_[port].yes; }
  QPushButton* noButton(std::size_t port) const { return widgets_[port].no; }
  QPushButton* cancelButton() const { return cancel_; }

  // Closing the window asks to cancel, like its button.
  void reject() override;

 signals:
  void answered(std::size_t port, bool retry);
  void cancelRequested();

 private:
  struct RowWidgets {
    QLabel* state = nullptr;
    QProgressBar* bar = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
  };
  void addRow(std::size_t port, QGridLayout& grid);

  const download::PortRows& rows_;
  std::vector<RowWidgets> widgets_;
  QPushButton* cancel_ = nullptr;
};

}  // namespace zepbc::ide
