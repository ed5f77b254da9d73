#pragma once

// Compile > Run in Simulator: the terminal's screen at its size, its keypad, a Scan field for
// barcode and RFID reads, Run / Pause / Step Over / Step Into / Step Out / Stop, the program's
// variables by name (what a step changed coloured), a watch list, the call stack, the files of
// the simulation folder and the calls not performed. The run itself is a
// debugger::DebugSession; this window only shows it and feeds it input. While the window is
// active the PC's keyboard types on the keypad, whichever of its widgets has the focus, except
// a text field (the Scan field, the watch field) while it is typed into.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "settings/project_settings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The core's object program carries a field named `slots`, which Qt's keywords would turn
// into a macro; this header therefore names the debugger's types without including them.
namespace zepbc::debugger {
class DebugSession;
struct BreakpointRequest;
}  // namespace zepbc::debugger

namespace zepbc::ide {

class DebugViews;
class TerminalScreen;
struct EditorBreakpoint;

class SimulatorWindow : public QDialog {
  Q_OBJECT

 public:
  using SessionFactory = std::function<std::unique_ptr<debugger::DebugSession>()>;

  // `folder` is shown as where the data files live.
  SimulatorWindow(SessionFactory factory, const QString& folder, QWidget* parent = nullptr);
  ~SimulatorWindow() override;

  // Run goes on to the next breakpoint (F5); each command starts the program again from its
  // beginning when no run is under way.
  void run();
  void pause();
  void stepOver();  // F10
  void stepInto();  // F11
  void stepOut();   // Shift+F11
  void stop();
  // Stands before the first line, as a step from nothing would start.
  void startAtEntry();
  // A key of the keypad, as its bytes (Enter is CR).
  void pressKey(const QString& bytes);
  void scan();

  // The breakpoints as the editor holds them; a run stops at them from now on.
  void setBreakpoints(const std::vector<EditorBreakpoint>& breakpoints);
  // A run is stopped at a line and can go on.
  bool canContinue() const;

  debugger::DebugSession* session() const { return session_.get(); }

 signals:
  // The source line to highlight in the editor; 0 for none.
  void executionLineChanged(int line);
  // The run stopped at a line (a breakpoint, a step, Pause): the status text ("Breakpoint at
  // line 7") and the stop as a listing entry.
  void stopped(const QString& status, const QByteArray& listingEntry);
  // The run stopped on a runtime error: the status text ("Runtime error: Overflow at line
  // 3"), the error as a listing entry, and its source line.
  void runtimeError(const QString& status, const QByteArray& listingEntry, int line);
  // Log points' lines and breakpoint conditions that failed.
  void logged(const QStringList& lines);
  // A new run of the program begins (after Stop or the end of the last one).
  void runStarted();
  // Where the breakpoints really stop, in the order of the editor's (0: nowhere).
  void breakpointsPlaced(const std::vector<int>& lines);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QWidget* buildScreen();
  QWidget* buildKeypad();
  QWidget* buildScanField();
  QWidget* buildControls();
  QWidget* buildDeviceViews(const QString& folder);
  void bindKeys();
  bool atEnd() const;
  void ensureSession();
  void newSession();
  void applyBreakpoints();
  // Sets the run going with `command` (Run or a step) and turns the slices.
  void go(void (debugger::DebugSession::*command)());
  void tick();
  void refresh();
  void updateButtons();
  void showScreen();
  void setHighlight(int line);
  void reportStop();
  bool typesOnKeypad(const QObject* watched) const;

  SessionFactory factory_;
  std::unique_ptr<debugger::DebugSession> session_;
  std::vector<debugger::BreakpointRequest> breakpoints_;
  QStringList breakpointNotices_;  // why breakpoints could not be set, as last told
  QTimer timer_;
  TerminalScreen* screen_ = nullptr;
  QLabel* status_ = nullptr;
  QLineEdit* scanField_ = nullptr;
  QComboBox* scanKind_ = nullptr;
  QPushButton* runButton_ = nullptr;
  QPushButton* pauseButton_ = nullptr;
  QPushButton* stepOverButton_ = nullptr;
  QPushButton* stepIntoButton_ = nullptr;
  QPushButton* stepOutButton_ = nullptr;
  QPushButton* stopButton_ = nullptr;
  DebugViews* debugViews_ = nullptr;
  QListWidget* files_ = nullptr;
  QListWidget* notPerformed_ = nullptr;
  QListWidget* deviceLog_ = nullptr;
  int lastHighlight_ = -1;
  bool errorReported_ = false;  // the session's runtime error went out by runtimeError
};

// The sessions of one program: its text compiled in memory for `target`, its data files laid
// out from `programSettings` in `folder`. Empty when the program does not build.
SimulatorWindow::SessionFactory MakeSessionFactory(const std::vector<std::uint8_t>& programBytes,
                                                   const settings::ProjectSettings& programSettings,
                                                   const std::filesystem::path& folder);

}  // namespace zepbc::ide
