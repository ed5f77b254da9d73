// The simulator's headers come before any Qt header (see simulator_window.h).
#include "compiler/work_files.h"
#include "simulator/compile_for_run.h"
#include "simulator/session.h"

#include "ide/simulator_window.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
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

#include "ide/qt_text.h"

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

constexpr int kScreenPointSize = 14;
// Matches the 6 pixels of padding plus 2 of border that the screen's style sheet puts on each
// side; change them together.
constexpr int kScreenMargin = 8;
constexpr std::size_t kKeptTranscriptBytes = 64 * 1024;

// The enumerators, the names below and the rows of the combo box share one order, because scan()
// casts the selected row to this type.
enum class ScanKind { kBarcode, kRfid };
constexpr const char* kScanKindNames[] = {"Barcode", "RFID"};

}  // namespace

// The factory must be callable and must return a session, since the first one is used here without
// a check. It is created before the widgets because buildScreen needs the screen size of its
// machine. The closing refresh needs every widget to exist.
SimulatorWindow::SimulatorWindow(SessionFactory factory, const QString& folder, QWidget* parent)
    : QDialog(parent), factory_(std::move(factory)) {
  setObjectName("SimulatorWindow");
  setWindowTitle("Simulator");
  setModal(false);
  ensureSession();
  screenColumns_ = session_->machine().devices().screen.size().columns;
  screenRows_ = session_->machine().devices().screen.size().rows;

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

  // With interval 0 the timer fires on each pass of the event loop, so slices of the program
  // alternate with user input.
  timer_.setInterval(0);
  connect(&timer_, &QTimer::timeout, this, &SimulatorWindow::tick);
  refresh();
}

// Defined here, where SimulationSession is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
SimulatorWindow::~SimulatorWindow() = default;

QWidget* SimulatorWindow::buildScreen() {
  screen_ = new QLabel(this);
  screen_->setObjectName("screen");
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(kScreenPointSize);
  screen_->setFont(font);
  // Program output that looks like markup is shown literally.
  screen_->setTextFormat(Qt::PlainText);
  screen_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  screen_->setStyleSheet("QLabel { background: #c8d8b0; color: #102010; border: 2px solid #405040; padding: 6px; }");
  const QFontMetrics metrics(font);
  screen_->setFixedSize(metrics.horizontalAdvance(QString(screenColumns_, 'M')) + 2 * kScreenMargin + 4,
                        metrics.lineSpacing() * screenRows_ + 2 * kScreenMargin + 4);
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
  auto* button = new QPushButton("Scan", box);
  button->setObjectName("scanButton");
  // In a dialog, Enter presses an auto-default button. Without this, Enter in the scan field could
  // click a button in addition to emitting returnPressed.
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
  // Takes the member pointer by reference, so that each button is stored where updateButtons later
  // finds it.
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
  add(stopButton_, "S&top", "stopButton", &SimulatorWindow::stop);
  status_ = new QLabel(box);
  status_->setObjectName("status");
  row->addWidget(status_, 1);
  return box;
}

// Builds the views empty; refresh fills them from the session. The folder is only displayed here,
// the session gets its own from the factory.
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

// Keeps an unfinished session and replaces a missing or finished one. Replacing destroys the old
// session, so a pointer obtained from session() must not be held across this call.
void SimulatorWindow::ensureSession() {
  if (!session_ || session_->finished()) session_ = factory_();
}

void SimulatorWindow::run() {
  ensureSession();
  session_->Start();
  // Sets the interval back to 0 as well, since tick may have left a longer one from a WAIT.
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
  // Without this, a pending tick would carry the program on past the line just stepped.
  timer_.stop();
  session_->StepLine();
  refresh();
}

// Stop ends the run; Run or Step line then starts the program again from its beginning.
void SimulatorWindow::stop() {
  timer_.stop();
  // With no session left, refresh takes its short branch, which shows "Stopped" and removes the
  // highlight.
  session_.reset();
  refresh();
}

// Runs one slice per firing and then decides when to come back. A program that no longer runs gets
// no further ticks until run, pressKey or scan starts the timer again.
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
  // A program waiting for input has had its timer stopped by tick, so a new key must wake it.
  // Before the start the key is only queued.
  if (session_->started() && !timer_.isActive()) timer_.start(0);
}

void SimulatorWindow::scan() {
  // Without a session or any text nothing is queued, and the field keeps what it holds.
  if (!session_ || scanField_->text().isEmpty()) return;
  const std::string scanned = scanField_->text().toLatin1().toStdString();
  simulator::InputQueue& input = session_->machine().devices().input;
  if (static_cast<ScanKind>(scanKind_->currentIndex()) == ScanKind::kRfid) {
    input.AddRfid(scanned);
  } else {
    input.AddScan(scanned);
  }
  scanField_->clear();
  // Wakes a program that waits for input, as in pressKey.
  if (session_->started() && !timer_.isActive()) timer_.start(0);
}

void SimulatorWindow::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // Accepts one Latin-1 character, because pressKey converts to single bytes: "A" passes, while
  // the euro sign (U+20AC) does not. Enter, Backspace and Esc are not printable and are therefore
  // named. Arrow keys have no text and go to QDialog, as do keys that reach the window while the
  // scan field has the focus.
  const bool typing = !scanField_->hasFocus() && text.size() == 1 && text[0].unicode() <= 0xFF &&
                      (text[0].isPrint() || text[0] == '\r' || text[0] == '\b' || text[0] == '\x1b');
  if (!typing) return QDialog::keyPressEvent(event);
  pressKey(text);  // the PC's keyboard types on the keypad; Esc does not close the window
}

void SimulatorWindow::closeEvent(QCloseEvent* event) {
  // Ends the run before the window goes, so that no timer keeps the program going unseen and the
  // editor loses its highlight.
  stop();
  QDialog::closeEvent(event);
}

// Redraws everything from the session's current state. The methods that run, pause, step or stop
// the program call it last, so the views and buttons match what they did.
void SimulatorWindow::refresh() {
  if (!session_) {
    status_->setText("Stopped");
    if (lastHighlight_ != 0) emit executionLineChanged(0);
    lastHighlight_ = 0;
    updateButtons();
    return;
  }
  // The window shows the screen, not the transcript; only its end is kept.
  std::string& transcript = session_->machine().devices().transcript;
  // Cuts from the front: of 70000 bytes the oldest 4464 go and 65536 remain.
  if (transcript.size() > kKeptTranscriptBytes) transcript.erase(0, transcript.size() - kKeptTranscriptBytes);
  const simulator::Screen& screen = session_->machine().devices().screen;
  QStringList rows;
  // Screen rows are counted from 1, unlike the table and list rows below.
  for (int row = 1; row <= screen.size().rows; ++row) rows << Latin1(screen.RowText(row));
  screen_->setText(rows.join('\n'));
  status_->setText(Latin1(session_->StatusText()));

  const auto variables = session_->VariableRows();
  // The rows must exist before setItem can fill them. The table owns its items and deletes the one
  // that each new item replaces.
  variables_->setRowCount(static_cast<int>(variables.size()));
  for (int i = 0; i < static_cast<int>(variables.size()); ++i) {
    variables_->setItem(i, 0, new QTableWidgetItem(Latin1(variables[static_cast<std::size_t>(i)].first)));
    variables_->setItem(i, 1, new QTableWidgetItem(Latin1(variables[static_cast<std::size_t>(i)].second)));
  }
  files_->clear();
  for (const std::string& row : session_->FileRows()) files_->addItem(Latin1(row));
  // This list is updated in place. With 5 rows shown and 8 entries in the log, only entries 5 to 7
  // are added; with an empty log, all 5 rows are removed. Rows already shown are not compared, so
  // this relies on earlier entries staying unchanged.
  const std::vector<std::string>& log = session_->machine().devices().deviceLog;
  while (deviceLog_->count() > static_cast<int>(log.size())) delete deviceLog_->takeItem(deviceLog_->count() - 1);
  for (std::size_t i = static_cast<std::size_t>(deviceLog_->count()); i < log.size(); ++i) deviceLog_->addItem(Latin1(log[i]));
  notPerformed_->clear();
  for (const std::string& row : session_->NotPerformedRows()) notPerformed_->addItem(Latin1(row));

  const int highlight = session_->HighlightLine();
  // Emitted only on a change, so the editor is not asked to mark the same line on every tick. The
  // starting value of -1 differs from every real line and from 0.
  if (highlight != lastHighlight_) emit executionLineChanged(highlight);
  lastHighlight_ = highlight;
  updateButtons();
}

void SimulatorWindow::updateButtons() {
  // Started but not finished, which is wider than the session's own running() used in tick: a
  // program waiting for input counts too.
  const bool running = session_ && session_->started() && !session_->finished();
  runButton_->setEnabled(!running);
  pauseButton_->setEnabled(running);
  stepButton_->setEnabled(!running);
  stopButton_->setEnabled(session_ != nullptr);
}

// Compiles once; each call of the returned function then makes a new session from the same
// program, which is how the window restarts it from the beginning.
SimulatorWindow::SessionFactory MakeSessionFactory(const std::vector<std::uint8_t>& programBytes,
                                                   const settings::ProjectSettings& programSettings,
                                                   const std::filesystem::path& folder) {
  const language::TargetTerminal target = programSettings.targetTerminal;
  simulator::ProgramToRun built = simulator::CompileForRun(compiler::MakeWorkCopy(programBytes), target);
  // An empty function tells the caller that there is nothing to run. It must be tested before a
  // window is built with it, since calling it would throw.
  if (!built.program) return {};
  simulator::MachineSetup setup;
  setup.screen = simulator::ScreenOf(target);
  setup.files = simulator::LayoutsFromSettings(programSettings);
  std::error_code error;
  // The error_code overload reports failure without throwing. If the folder cannot be created,
  // setup.folder keeps its default and a factory is still returned.
  std::filesystem::create_directories(folder, error);
  if (!error) setup.folder = folder;
  // std::function needs a copyable callable, so the program and its variables are held by shared
  // pointers and copies of the factory share them. The window declares factory_ before session_,
  // so its session is destroyed while they still exist.
  auto program = std::make_shared<const codegen::ObjectProgram>(std::move(*built.program));
  auto variables = std::make_shared<const std::vector<simulator::NamedVariable>>(std::move(built.variables));
  return [program, variables, setup] {
    return std::make_unique<simulator::SimulationSession>(*program, *variables, setup);
  };
}

}  // namespace zepbc::ide
