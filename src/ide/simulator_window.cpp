// The debugger's headers come before any Qt header (see simulator_window.h).
#include "compiler/messages.h"
#include "debugger/debug_session.h"

#include "ide/simulator_window.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

#include "ide/debug_views.h"
#include "ide/editor_breakpoints.h"
#include "ide/qt_text.h"
#include "ide/terminal_screen.h"

namespace zepbc::ide {

namespace {

// The terminal's keypad, one row per key in the order of its grid (three columns).
struct KeypadKey {
  // The caption can be longer than what is sent: "ESC" is three letters, but the key puts in the
  // single byte 0x1b.
  const char* label;
  const char* bytes;  // what the key puts into the keypad's buffer
  const char* name;   // objectName
};
// The position in this table decides the place in the grid: "0" has index 10, so it lands in row
// 10 / 3 = 3 and column 10 % 3 = 1, counted from 0. Moving an entry moves its button.
constexpr KeypadKey kKeypad[] = {
    {"1", "1", "key1"}, {"2", "2", "key2"}, {"3", "3", "key3"},       {"4", "4", "key4"},
    {"5", "5", "key5"}, {"6", "6", "key6"}, {"7", "7", "key7"},       {"8", "8", "key8"},
    {"9", "9", "key9"}, {".", ".", "keyPoint"}, {"0", "0", "key0"},   {"-", "-", "keyMinus"},
    {"ESC", "\x1b", "keyEsc"}, {"BS", "\b", "keyBackspace"}, {"ENT", "\r", "keyEnter"},
};
constexpr int kKeypadColumns = 3;

// PC keys that stand for a keypad key without typing a character of their own.
struct PcKey {
  Qt::Key key;
  const char* bytes;
};
constexpr PcKey kPcKeys[] = {
    {Qt::Key_Return, "\r"}, {Qt::Key_Enter, "\r"}, {Qt::Key_Backspace, "\b"}, {Qt::Key_Escape, "\x1b"},
};

// What a PC key types on the terminal: the named keys above, or one printable Latin-1
// character; nothing for a key that goes with Ctrl, Alt or Meta (shortcuts and mnemonics).
std::optional<QString> TerminalBytes(const QKeyEvent& event) {
  if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) return std::nullopt;
  for (const PcKey& key : kPcKeys) {
    if (event.key() == key.key) return QString::fromLatin1(key.bytes);
  }
  const QString text = event.text();
  if (text.size() == 1 && text[0].unicode() <= 0xFF && text[0].isPrint()) return text;
  return std::nullopt;
}

constexpr int kControlColumns = 3;
constexpr int kTabPadding = 16;

constexpr const char* kScanKindNames[] = {"Barcode", "RFID"};
constexpr debugger::ReadKind kScanKinds[] = {debugger::ReadKind::kBarcode, debugger::ReadKind::kRfid};

// The run's buttons, left to right, and the debugger keys that press them in this window too.
struct ControlButton {
  const char* text;
  const char* name;
  const char* key;  // "" for none
  QPushButton* SimulatorWindow::*button;
  void (SimulatorWindow::*slot)();
};

}  // namespace

SimulatorWindow::SimulatorWindow(SessionFactory factory, const QString& folder, QWidget* parent)
    : QDialog(parent), factory_(std::move(factory)) {
  setObjectName("SimulatorWindow");
  setWindowTitle("Simulator");
  setModal(false);
  newSession();

  auto* left = new QVBoxLayout;
  left->addWidget(buildScreen());
  left->addWidget(buildScanField());
  left->addWidget(buildKeypad());
  left->addWidget(buildDeviceViews(folder), 1);
  auto* right = new QVBoxLayout;
  right->addWidget(buildControls());
  debugViews_ = new DebugViews(this);
  right->addWidget(debugViews_, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(right, 1);

  connect(debugViews_, &DebugViews::watchesChanged, this, [this] {
    if (session_) session_->SetWatches(debugViews_->watchExpressions());
    refresh();
  });
  timer_.setInterval(0);
  connect(&timer_, &QTimer::timeout, this, &SimulatorWindow::tick);
  // Keys reach the program whichever widget has the focus: they are taken before it sees them.
  qApp->installEventFilter(this);
  refresh();
}

// Defined here, where SimulationSession is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
SimulatorWindow::~SimulatorWindow() = default;

QWidget* SimulatorWindow::buildScreen() {
  const simulator::ScreenSize size = session_->machine().devices().screen.size();
  screen_ = new TerminalScreen(size.columns, size.rows, this);
  screen_->setObjectName("screen");
  return screen_;
}

QWidget* SimulatorWindow::buildKeypad() {
  auto* box = new QGroupBox("Keypad", this);
  auto* grid = new QGridLayout(box);
  int index = 0;
  for (const KeypadKey& key : kKeypad) {
    auto* button = new QPushButton(key.label, box);
    button->setObjectName(key.name);
    // A click must not take the focus: a focused button would handle keys such as Space itself,
    // and they would not reach keyPressEvent.
    button->setFocusPolicy(Qt::NoFocus);
    const QString bytes = QString::fromLatin1(key.bytes);
    // The bytes are captured by value because the local string is gone when the button is clicked.
    connect(button, &QPushButton::clicked, this, [this, bytes] { pressKey(bytes); });
    grid->addWidget(button, index / kKeypadColumns, index % kKeypadColumns);
    ++index;
  }
  return box;
}

QWidget* SimulatorWindow::buildScanField() {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  scanKind_ = new QComboBox(box);
  scanKind_->setObjectName("scanKind");
  for (const char* name : kScanKindNames) scanKind_->addItem(name);
  scanField_ = new QLineEdit(box);
  scanField_->setObjectName("scanField");
  scanField_->setPlaceholderText("barcode or tag data");
  auto* button = new QPushButton("S&can", box);
  button->setObjectName("scanButton");
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, &SimulatorWindow::scan);
  connect(scanField_, &QLineEdit::returnPressed, this, &SimulatorWindow::scan);
  row->addWidget(scanKind_);
  row->addWidget(scanField_, 1);
  row->addWidget(button);
  return box;
}

QWidget* SimulatorWindow::buildControls() {
  static constexpr ControlButton kButtons[] = {
      {"&Run", "runButton", "F5", &SimulatorWindow::runButton_, &SimulatorWindow::run},
      {"&Pause", "pauseButton", "", &SimulatorWindow::pauseButton_, &SimulatorWindow::pause},
      {"&Stop", "stopButton", "", &SimulatorWindow::stopButton_, &SimulatorWindow::stop},
      {"Step &Over", "stepButton", "F10", &SimulatorWindow::stepOverButton_, &SimulatorWindow::stepOver},
      {"Step &Into", "stepIntoButton", "F11", &SimulatorWindow::stepIntoButton_, &SimulatorWindow::stepInto},
      {"Step O&ut", "stepOutButton", "Shift+F11", &SimulatorWindow::stepOutButton_, &SimulatorWindow::stepOut},
  };
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);  // the run's three, then the steps' three
  grid->setContentsMargins(0, 0, 0, 0);
  int index = 0;
  for (const ControlButton& control : kButtons) {
    QPushButton*& button = this->*control.button;
    button = new QPushButton(control.text, box);
    button->setObjectName(control.name);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, control.slot);
    grid->addWidget(button, index / kControlColumns, index % kControlColumns);
    ++index;
    // The debugger's keys work here as in the frame; each acts only while its button is enabled.
    if (*control.key != '\0') {
      auto* shortcut = new QShortcut(QKeySequence(control.key), this);
      connect(shortcut, &QShortcut::activated, this, [this, &control] {
        if ((this->*control.button)->isEnabled()) (this->*control.slot)();
      });
      button->setToolTip(QString("%1 (%2)").arg(QString(control.text).remove('&'), control.key));
    }
  }
  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(box);
  // The status takes the width it is given: a long runtime error wraps, the window keeps its width.
  status_ = new QLabel(this);
  status_->setObjectName("status");
  status_->setWordWrap(true);
  status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  column->addWidget(status_);
  auto* controls = new QWidget(this);
  controls->setLayout(column);
  return controls;
}

QWidget* SimulatorWindow::buildDeviceViews(const QString& folder) {
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName("deviceViews");
  auto* filesPage = new QWidget(tabs);
  auto* filesColumn = new QVBoxLayout(filesPage);
  // The column is as wide as the screen: a long folder is shown by its end, whole in the tooltip.
  auto* filesLabel = new QLabel(filesPage);
  filesLabel->setObjectName("folder");
  filesLabel->setText(filesLabel->fontMetrics().elidedText("In " + folder, Qt::ElideMiddle, screen_->width() - 2 * kTabPadding));
  filesLabel->setToolTip(folder);
  filesLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  files_ = new QListWidget(filesPage);
  files_->setObjectName("files");
  filesColumn->addWidget(filesLabel);
  filesColumn->addWidget(files_, 1);
  tabs->addTab(filesPage, "Files");
  deviceLog_ = new QListWidget(tabs);
  deviceLog_->setObjectName("deviceLog");
  deviceLog_->setToolTip("Beeper, backlight and reader calls (recorded)");
  tabs->addTab(deviceLog_, "Device calls");
  notPerformed_ = new QListWidget(tabs);
  notPerformed_->setObjectName("notPerformed");
  tabs->addTab(notPerformed_, "Not performed");
  return tabs;
}

void SimulatorWindow::newSession() {
  session_ = factory_();
  errorReported_ = false;
  if (debugViews_ != nullptr) session_->SetWatches(debugViews_->watchExpressions());
  applyBreakpoints();
  emit runStarted();
}

// A run that ended, or stands at its runtime error, cannot go on: Run or a step starts again.
bool SimulatorWindow::atEnd() const {
  return !session_ || session_->finished() || session_->machine().status() == simulator::RunStatus::kError;
}

void SimulatorWindow::ensureSession() {
  if (atEnd()) newSession();
}

void SimulatorWindow::setBreakpoints(const std::vector<EditorBreakpoint>& breakpoints) {
  breakpoints_.clear();
  for (const EditorBreakpoint& breakpoint : breakpoints) {
    debugger::BreakpointRequest wanted;
    wanted.line = breakpoint.line;
    wanted.condition = breakpoint.condition.toLatin1().toStdString();
    breakpoints_.push_back(std::move(wanted));
  }
  if (session_) applyBreakpoints();
}

// Where the breakpoints really stop goes to the editor; why one cannot be set goes to the
// output window, once for as long as it stays so.
void SimulatorWindow::applyBreakpoints() {
  std::vector<int> lines;
  QStringList notices;
  const std::vector<debugger::Breakpoint> placed = session_->SetBreakpoints(breakpoints_);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    lines.push_back(placed[i].verified ? placed[i].line : 0);
    if (placed[i].verified) continue;
    notices << Latin1(compiler::ListingEntry(breakpoints_[i].line, "Breakpoint not set: " + placed[i].message)).trimmed();
  }
  if (!breakpoints_.empty()) emit breakpointsPlaced(lines);
  if (notices != breakpointNotices_ && !notices.isEmpty()) emit logged(notices);
  breakpointNotices_ = notices;
}

bool SimulatorWindow::canContinue() const { return !atEnd() && session_->stopped(); }

void SimulatorWindow::go(void (debugger::DebugSession::*command)()) {
  if (session_ && session_->started()) return;  // under way: Pause first
  ensureSession();
  ((*session_).*command)();
  timer_.start(0);
  refresh();
}

void SimulatorWindow::run() { go(&debugger::DebugSession::Run); }
void SimulatorWindow::stepOver() { go(&debugger::DebugSession::StepOver); }
void SimulatorWindow::stepInto() { go(&debugger::DebugSession::StepInto); }
void SimulatorWindow::stepOut() { go(&debugger::DebugSession::StepOut); }

void SimulatorWindow::startAtEntry() {
  ensureSession();
  session_->StopOnEntry();
  refresh();
  reportStop();
}

void SimulatorWindow::pause() {
  if (!session_) return;
  const bool going = session_->started();
  session_->Pause();
  timer_.stop();
  refresh();
  if (going) reportStop();
}

// Why the run stopped, for the frame; a runtime error goes out by runtimeError instead.
void SimulatorWindow::reportStop() {
  if (!session_ || !session_->stopped() || session_->machine().status() == simulator::RunStatus::kError) return;
  emit stopped(status_->text(), QByteArray::fromStdString(session_->StopListingEntry()));
}

// Stop ends the run; Run or a step then starts the program again from its beginning.
void SimulatorWindow::stop() {
  timer_.stop();
  // With no session left, refresh takes its short branch, which shows "Stopped" and removes the
  // highlight.
  session_.reset();
  refresh();
}

void SimulatorWindow::tick() {
  if (!session_) return timer_.stop();
  const debugger::Progress progress = session_->RunSlice();
  if (!progress.logs.empty()) {
    QStringList lines;
    for (const std::string& line : progress.logs) lines << Latin1(line);
    emit logged(lines);
  }
  if (!session_->running()) {
    timer_.stop();  // stopped, finished, or waiting for input
  } else {
    // A WAIT is sat out by the timer, so the window stays responsive meanwhile.
    timer_.start(static_cast<int>(session_->WaitRemaining().count()));
  }
  refresh();
  if (progress.stop) reportStop();
}

void SimulatorWindow::pressKey(const QString& bytes) {
  if (!session_) return;
  session_->AddKeys(bytes.toLatin1().toStdString());
  if (session_->running() && !timer_.isActive()) timer_.start(0);
  refresh();
}

void SimulatorWindow::scan() {
  if (!session_ || scanField_->text().isEmpty()) return;
  session_->AddRead(kScanKinds[scanKind_->currentIndex()], scanField_->text().toLatin1().toStdString());
  scanField_->clear();
}

// A key press for a widget of this window while it is active, no text field being typed
// into. Key events also pass through the window system's window first: only a widget's count.
bool SimulatorWindow::typesOnKeypad(const QObject* watched) const {
  if (!watched->isWidgetType() || !isActiveWindow()) return false;
  const auto* widget = static_cast<const QWidget*>(watched);
  return widget->window() == this && qobject_cast<const QLineEdit*>(widget) == nullptr &&
         qobject_cast<const QLineEdit*>(QApplication::focusWidget()) == nullptr;
}

bool SimulatorWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !typesOnKeypad(watched)) return QDialog::eventFilter(watched, event);
  const std::optional<QString> bytes = TerminalBytes(*static_cast<QKeyEvent*>(event));
  if (!bytes) return QDialog::eventFilter(watched, event);
  pressKey(*bytes);  // Esc and Enter type on the keypad too: they neither close the window nor press a button
  return true;
}

void SimulatorWindow::closeEvent(QCloseEvent* event) {
  // Ends the run before the window goes, so that no timer keeps the program going unseen and the
  // editor loses its highlight.
  stop();
  QDialog::closeEvent(event);
}

// However the window goes (closed, or hidden with its owner), the editor's highlight goes with it.
void SimulatorWindow::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) setHighlight(0);  // a minimised window keeps it
  QDialog::hideEvent(event);
}

void SimulatorWindow::setHighlight(int line) {
  if (line != lastHighlight_) emit executionLineChanged(line);
  lastHighlight_ = line;
}

void SimulatorWindow::refresh() {
  if (!session_) {
    screen_->hideCursor();  // the screen stays as the run left it
    status_->setText("Stopped");
    debugViews_->clear();
    setHighlight(0);
    updateButtons();
    return;
  }
  showScreen();
  status_->setText(Latin1(session_->StatusText()));
  debugViews_->showSession(*session_, !session_->running());
  const simulator::Machine& machine = session_->machine();
  files_->clear();
  for (const std::string& row : simulator::FileRows(machine)) files_->addItem(Latin1(row));
  const std::vector<std::string>& log = machine.devices().deviceLog;
  while (deviceLog_->count() > static_cast<int>(log.size())) delete deviceLog_->takeItem(deviceLog_->count() - 1);
  for (std::size_t i = static_cast<std::size_t>(deviceLog_->count()); i < log.size(); ++i) deviceLog_->addItem(Latin1(log[i]));
  notPerformed_->clear();
  for (const std::string& row : simulator::NotPerformedRows(machine)) notPerformed_->addItem(Latin1(row));
  if (isVisible()) setHighlight(session_->HighlightLine());
  if (!errorReported_ && machine.status() == simulator::RunStatus::kError) {
    errorReported_ = true;
    emit runtimeError(status_->text(), QByteArray::fromStdString(simulator::ErrorListingEntry(machine)), machine.errorLine());
  }
  updateButtons();
}

void SimulatorWindow::showScreen() {
  const simulator::ShownScreen shown = session_->Screen();
  QStringList rows;
  for (const std::string& row : shown.rows) rows << Latin1(row);
  screen_->setContents(rows, shown.cursorRow, shown.cursorColumn, shown.cursorShown);
}

void SimulatorWindow::updateButtons() {
  const bool going = session_ && session_->started();
  for (QPushButton* button : {runButton_, stepOverButton_, stepIntoButton_}) button->setEnabled(!going);
  // Step Out needs a GOSUB or SUB to come out of.
  stepOutButton_->setEnabled(session_ && session_->stopped() && session_->CallStack().size() > 1);
  pauseButton_->setEnabled(going);
  stopButton_->setEnabled(session_ != nullptr);
}

SimulatorWindow::SessionFactory MakeSessionFactory(const std::vector<std::uint8_t>& programBytes,
                                                   const settings::ProjectSettings& programSettings,
                                                   const std::filesystem::path& folder) {
  const language::TargetTerminal target = programSettings.targetTerminal;
  base::Result<debugger::DebugProgram, debugger::ProgramFailure> built = debugger::CompileForDebug(programBytes, target);
  if (!built.ok()) return {};
  simulator::MachineSetup setup;
  setup.screen = simulator::ScreenOf(target);
  setup.files = simulator::LayoutsFromSettings(programSettings);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error) setup.folder = folder;
  auto program = std::make_shared<const debugger::DebugProgram>(std::move(built).value());
  return [program, setup] { return std::make_unique<debugger::DebugSession>(*program, setup); };
}

}  // namespace zepbc::ide
