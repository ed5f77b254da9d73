#pragma once

// Compile > Run in Simulator: the terminal's screen at its size, its keypad, a Scan field for
// barcode and RFID reads, Run / Pause / Step line / Stop, the program's variables by name,
// the files of the simulation folder and the calls not performed. The run itself is a
// simulator::SimulationSession; this window only shows it and feeds it input. While the window
// is active the PC's keyboard types on the keypad, whichever of its widgets has the focus,
// except the Scan field while it is typed into.

#include <QDialog>
#include <QString>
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
class QTableWidget;
class QTableWidgetItem;

// The core's object program carries a field named `slots`, which Qt's keywords would turn
// into a macro; this header therefore names the simulator's types without including them.
namespace zepbc::simulator {
class SimulationSession;
}  // namespace zepbc::simulator

namespace zepbc::ide {

class TerminalScreen;

class SimulatorWindow : public QDialog {
  Q_OBJECT

 public:
  using SessionFactory = std::function<std::unique_ptr<simulator::SimulationSession>()>;

  // `folder` is shown as where the data files live.
  SimulatorWindow(SessionFactory factory, const QString& folder, QWidget* parent = nullptr);
  ~SimulatorWindow() override;

  void run();
  void pause();
  void stepLine();
  void stop();
  // A key of the keypad, as its bytes (Enter is CR).
  void pressKey(const QString& bytes);
  void scan();

  simulator::SimulationSession* session() const { return session_.get(); }

 signals:
  // The source line to highlight in the editor; 0 for none.
  void executionLineChanged(int line);
  // The run stopped on a runtime error: the status text ("Runtime error: Overflow at line
  // 3"), the error as a listing entry, and its source line.
  void runtimeError(const QString& status, const QByteArray& listingEntry, int line);
  // A new run of the program begins (Run or Step line after Stop or an error).
  void runStarted();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QWidget* buildScreen();
  QWidget* buildKeypad();
  QWidget* buildScanField();
  QWidget* buildControls();
  QWidget* buildViews(const QString& folder);
  void ensureSession();
  void tick();
  void refresh();
  void updateButtons();
  void showScreen();
  void showVariables();
  void reportError();
  void setHighlight(int line);
  void newSession();
  bool typesOnKeypad(const QObject* watched) const;

  SessionFactory factory_;
  std::unique_ptr<simulator::SimulationSession> session_;
  QTimer timer_;
  TerminalScreen* screen_ = nullptr;
  QLabel* status_ = nullptr;
  QLineEdit* scanField_ = nullptr;
  QComboBox* scanKind_ = nullptr;
  QPushButton* runButton_ = nullptr;
  QPushButton* pauseButton_ = nullptr;
  QPushButton* stepButton_ = nullptr;
  QPushButton* stopButton_ = nullptr;
  QTableWidget* variables_ = nullptr;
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
