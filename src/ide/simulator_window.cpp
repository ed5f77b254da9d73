// The simulator's headers come before any Qt header (see simulator_window.h).
#include "compiler/work_files.h"
#include "simulator/compile_for_run.h"
#include "simulator/session.h"

#include "ide/simulator_window.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>

#include "ide/qt_text.h"
#include "ide/terminal_screen.h"

namespace zepbc::ide {

namespace {

// The terminal's keypad, one row per key in the order of its grid (three columns).
struct KeypadKey {
  const char* label;
  const char* bytes;  // what the key puts into the keypad's buffer
  const char* name;   // objectName
};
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

constexpr std::size_t kKeptTranscriptBytes = 64 * 1024;

enum class ScanKind { kBarcode, kRfid };
constexpr const char* kScanKindNames[] = {"Barcode", "RFID"};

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
  left->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(buildControls());
  right->addWidget(buildViews(folder), 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(right, 1);

  timer_.setInterval(0);
  connect(&timer_, &QTimer::timeout, this, &SimulatorWindow::tick);
  // Keys reach the program whichever widget has the focus: they are taken before it sees them.
  qApp->installEventFilter(this);
  refresh();
}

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
    button->setFocusPolicy(Qt::NoFocus);
    const QString bytes = QString::fromLatin1(key.bytes);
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
  auto* button = new QPushButton("Scan", box);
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
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  const auto add = [&](QPushButton*& button, const char* text, const char* name, void (SimulatorWindow::*slot)()) {
    button = new QPushButton(text, box);
    button->setObjectName(name);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, slot);
    row->addWidget(button);
  };
  add(runButton_, "&Run", "runButton", &SimulatorWindow::run);
  add(pauseButton_, "&Pause", "pauseButton", &SimulatorWindow::pause);
  add(stepButton_, "Step &line", "stepButton", &SimulatorWindow::stepLine);
  add(stopButton_, "&Stop", "stopButton", &SimulatorWindow::stop);
  row->addStretch(1);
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

QWidget* SimulatorWindow::buildViews(const QString& folder) {
  auto* box = new QWidget(this);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new QLabel("Variables", box));
  variables_ = new QTableWidget(0, 2, box);
  variables_->setObjectName("variables");
  variables_->setHorizontalHeaderLabels({"Name", "Value"});
  variables_->horizontalHeader()->setStretchLastSection(true);
  variables_->verticalHeader()->hide();
  variables_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  column->addWidget(variables_, 2);
  auto* filesLabel = new QLabel("Files in " + folder, box);
  filesLabel->setObjectName("folder");
  filesLabel->setWordWrap(true);
  column->addWidget(filesLabel);
  files_ = new QListWidget(box);
  files_->setObjectName("files");
  column->addWidget(files_, 1);
  column->addWidget(new QLabel("Beeper, backlight and reader calls (recorded)", box));
  deviceLog_ = new QListWidget(box);
  deviceLog_->setObjectName("deviceLog");
  column->addWidget(deviceLog_, 1);
  column->addWidget(new QLabel("Calls not performed", box));
  notPerformed_ = new QListWidget(box);
  notPerformed_->setObjectName("notPerformed");
  column->addWidget(notPerformed_, 1);
  return box;
}

void SimulatorWindow::newSession() {
  session_ = factory_();
  errorReported_ = false;
  emit runStarted();
}

void SimulatorWindow::ensureSession() {
  if (!session_ || session_->finished()) newSession();
}

void SimulatorWindow::run() {
  ensureSession();
  session_->Start();
  timer_.start(0);
  refresh();
}

void SimulatorWindow::pause() {
  if (session_) session_->Pause();
  timer_.stop();
  refresh();
}

void SimulatorWindow::stepLine() {
  ensureSession();
  timer_.stop();
  session_->StepLine();
  refresh();
}

// Stop ends the run; Run or Step line then starts the program again from its beginning.
void SimulatorWindow::stop() {
  timer_.stop();
  session_.reset();
  refresh();
}

void SimulatorWindow::tick() {
  if (!session_) return timer_.stop();
  session_->RunSlice();
  if (!session_->running()) {
    timer_.stop();  // stopped, failed, or waiting for input
  } else {
    // A WAIT is sat out by the timer, so the window stays responsive meanwhile.
    timer_.start(static_cast<int>(session_->WaitRemaining().count()));
  }
  refresh();
}

void SimulatorWindow::pressKey(const QString& bytes) {
  if (!session_) return;
  session_->machine().devices().input.AddKeys(bytes.toLatin1().toStdString());
  if (session_->started() && !timer_.isActive()) timer_.start(0);
}

void SimulatorWindow::scan() {
  if (!session_ || scanField_->text().isEmpty()) return;
  const std::string scanned = scanField_->text().toLatin1().toStdString();
  simulator::InputQueue& input = session_->machine().devices().input;
  if (static_cast<ScanKind>(scanKind_->currentIndex()) == ScanKind::kRfid) {
    input.AddRfid(scanned);
  } else {
    input.AddScan(scanned);
  }
  scanField_->clear();
  if (session_->started() && !timer_.isActive()) timer_.start(0);
}

// A key press for a widget of this window while it is active, the Scan field not being typed
// into. Key events also pass through the window system's window first: only a widget's count.
bool SimulatorWindow::typesOnKeypad(const QObject* watched) const {
  if (!watched->isWidgetType() || !isActiveWindow()) return false;
  const auto* widget = static_cast<const QWidget*>(watched);
  return widget->window() == this && widget != scanField_ && !scanField_->hasFocus();
}

bool SimulatorWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !typesOnKeypad(watched)) return QDialog::eventFilter(watched, event);
  const std::optional<QString> bytes = TerminalBytes(*static_cast<QKeyEvent*>(event));
  if (!bytes) return QDialog::eventFilter(watched, event);
  pressKey(*bytes);  // Esc and Enter type on the keypad too: they neither close the window nor press a button
  return true;
}

void SimulatorWindow::closeEvent(QCloseEvent* event) {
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
    setHighlight(0);
    updateButtons();
    return;
  }
  // The window shows the screen, not the transcript; only its end is kept.
  std::string& transcript = session_->machine().devices().transcript;
  if (transcript.size() > kKeptTranscriptBytes) transcript.erase(0, transcript.size() - kKeptTranscriptBytes);
  showScreen();
  status_->setText(Latin1(session_->StatusText()));
  showVariables();
  files_->clear();
  for (const std::string& row : session_->FileRows()) files_->addItem(Latin1(row));
  const std::vector<std::string>& log = session_->machine().devices().deviceLog;
  while (deviceLog_->count() > static_cast<int>(log.size())) delete deviceLog_->takeItem(deviceLog_->count() - 1);
  for (std::size_t i = static_cast<std::size_t>(deviceLog_->count()); i < log.size(); ++i) deviceLog_->addItem(Latin1(log[i]));
  notPerformed_->clear();
  for (const std::string& row : session_->NotPerformedRows()) notPerformed_->addItem(Latin1(row));
  if (isVisible()) setHighlight(session_->HighlightLine());
  reportError();
  updateButtons();
}

void SimulatorWindow::showScreen() {
  const simulator::ShownScreen shown = session_->ScreenShown();
  QStringList rows;
  for (const std::string& row : shown.rows) rows << Latin1(row);
  screen_->setContents(rows, shown.cursorRow, shown.cursorColumn, shown.cursorShown);
}

// The rows stay; only texts that changed are set, so a repaint after every slice stays cheap.
void SimulatorWindow::showVariables() {
  const auto variables = session_->VariableRows();
  variables_->setRowCount(static_cast<int>(variables.size()));
  for (int row = 0; row < static_cast<int>(variables.size()); ++row) {
    const auto& [name, value] = variables[static_cast<std::size_t>(row)];
    for (const auto& [column, text] : {std::pair{0, Latin1(name)}, std::pair{1, Latin1(value)}}) {
      QTableWidgetItem* item = variables_->item(row, column);
      if (item == nullptr) {
        variables_->setItem(row, column, new QTableWidgetItem(text));
      } else if (item->text() != text) {
        item->setText(text);
      }
    }
  }
}

void SimulatorWindow::reportError() {
  if (errorReported_ || session_->machine().status() != simulator::RunStatus::kError) return;
  errorReported_ = true;
  emit runtimeError(Latin1(session_->StatusText()), QByteArray::fromStdString(session_->ErrorListingEntry()),
                    session_->machine().errorLine());
}

void SimulatorWindow::updateButtons() {
  const bool running = session_ && session_->started() && !session_->finished();
  runButton_->setEnabled(!running);
  pauseButton_->setEnabled(running);
  stepButton_->setEnabled(!running);
  stopButton_->setEnabled(session_ != nullptr);
}

SimulatorWindow::SessionFactory MakeSessionFactory(const std::vector<std::uint8_t>& programBytes,
                                                   const settings::ProjectSettings& programSettings,
                                                   const std::filesystem::path& folder) {
  const language::TargetTerminal target = programSettings.targetTerminal;
  simulator::ProgramToRun built = simulator::CompileForRun(compiler::MakeWorkCopy(programBytes), target);
  if (!built.program) return {};
  simulator::MachineSetup setup;
  setup.screen = simulator::ScreenOf(target);
  setup.files = simulator::LayoutsFromSettings(programSettings);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error) setup.folder = folder;
  auto program = std::make_shared<const codegen::ObjectProgram>(std::move(*built.program));
  auto variables = std::make_shared<const std::vector<simulator::NamedVariable>>(std::move(built.variables));
  return [program, variables, setup] {
    return std::make_unique<simulator::SimulationSession>(*program, *variables, setup);
  };
}

}  // namespace zepbc::ide
