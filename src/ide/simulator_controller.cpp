#include "ide/simulator_controller.h"

#include <QWidget>

#include "ide/editor_breakpoints.h"
#include "ide/output_window.h"
#include "ide/simulator_window.h"
#include "ide/source_editor.h"
#include "ide/window_placement.h"

namespace zepbc::ide {

SimulatorController::SimulatorController(SimulatorContext context)
    : context_(std::move(context)), breakpoints_(new EditorBreakpoints(context_.editor, context_.user, this)) {
  connect(breakpoints_, &EditorBreakpoints::changed, this, [this] {
    if (window_ != nullptr) window_->setBreakpoints(breakpoints_->breakpoints());
  });
  connect(&context_.editor, &QsciScintilla::textChanged, this, [this] { editedSinceRun_ = true; });
}

// The simulator window reports to the editor; it goes while the editor is still there.
SimulatorController::~SimulatorController() {
  if (window_ != nullptr) {
    window_->disconnect(this);
    delete std::exchange(window_, nullptr);
  }
}

bool SimulatorController::open(Start start) {
  SimulatorWindow::SessionFactory factory =
      MakeSessionFactory(context_.editor.programBytes(), context_.settings, context_.folder());
  if (!factory) {
    context_.showBuildErrors();
    return false;
  }
  closeWindow();
  editedSinceRun_ = false;
  window_ = new SimulatorWindow(factory, QString::fromStdString(context_.folder().string()), &context_.frame);
  window_->setAttribute(Qt::WA_DeleteOnClose);
  wire();
  context_.editor.clearErrorMarks();  // the program built: the marks of an earlier compile or run are stale
  context_.output.showListing({});
  window_->setBreakpoints(breakpoints_->breakpoints());
  PlaceWindowBeside(*window_, context_.frame);  // not over the code next to the line it highlights
  window_->show();
  if (start == Start::kRun) {
    window_->run();
  } else {
    window_->startAtEntry();
  }
  return true;
}

void SimulatorController::closeWindow() {
  if (window_ == nullptr) return;
  SimulatorWindow* old = std::exchange(window_, nullptr);
  old->disconnect(this);
  old->close();
}

void SimulatorController::wire() {
  SourceEditor& editor = context_.editor;
  connect(window_, &SimulatorWindow::executionLineChanged, &editor, &SourceEditor::markExecutionLine);
  connect(window_, &SimulatorWindow::runtimeError, this, &SimulatorController::showRuntimeError);
  connect(window_, &SimulatorWindow::stopped, this, &SimulatorController::showStop);
  connect(window_, &SimulatorWindow::logged, this, [this](const QStringList& lines) {
    appendToOutput((lines.join("\r\n") + "\r\n").toLatin1());
  });
  // Later runs of the same window: the last run's error mark is stale.
  connect(window_, &SimulatorWindow::runStarted, &editor, &SourceEditor::clearErrorMarks);
  // The run's lines are those of the text it was compiled from: once the text is edited, the
  // marks stay where the user has them.
  connect(window_, &SimulatorWindow::breakpointsPlaced, this, [this](const std::vector<int>& lines) {
    if (!editedSinceRun_) breakpoints_->moveTo(lines);
  });
  connect(window_, &QObject::destroyed, this, [this, &editor] {
    window_ = nullptr;
    editor.markExecutionLine(0);
  });
}

void SimulatorController::runOrContinue() {
  if (window_ != nullptr && window_->canContinue()) {
    window_->run();
    return;
  }
  open(Start::kRun);
}

// A step without a run under way starts one, stopped before its first line.
void SimulatorController::stepOver() {
  if (window_ == nullptr) {
    open(Start::kAtEntry);
  } else {
    window_->stepOver();
  }
}

void SimulatorController::stepInto() {
  if (window_ == nullptr) {
    open(Start::kAtEntry);
  } else {
    window_->stepInto();
  }
}

void SimulatorController::stepOut() {
  if (window_ != nullptr && window_->canContinue()) window_->stepOut();
}

void SimulatorController::toggleBreakpoint() { breakpoints_->toggleAtCaret(); }

void SimulatorController::clearBreakpoints() { breakpoints_->clear(); }

void SimulatorController::showRuntimeError(const QString& status, const QByteArray& listingEntry, int line) {
  appendToOutput(listingEntry);
  const int lines[] = {line};
  context_.editor.markErrorLines(lines);
  context_.showStatus(status);
}

void SimulatorController::showStop(const QString& status, const QByteArray& listingEntry) {
  appendToOutput(listingEntry);
  context_.showStatus(status);
}

void SimulatorController::appendToOutput(const QByteArray& text) {
  context_.output.appendListing(std::span(reinterpret_cast<const std::uint8_t*>(text.constData()),
                                          static_cast<std::size_t>(text.size())));
  context_.output.show();
}

}  // namespace zepbc::ide
