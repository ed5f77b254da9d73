#pragma once

// Run in Simulator and the debugger's commands for the frame: makes the simulator window
// beside the frame and wires it to the editor (the highlighted line, breakpoints, the error
// mark), the output window and the status bar. F5 goes on from a stop; F10, F11 and Shift+F11
// step; F9 toggles the breakpoint on the caret's line.

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>

#include "settings/project_settings.h"

class QWidget;

namespace zepbc::ide {

class EditorBreakpoints;
class OutputWindow;
class SimulatorWindow;
class SourceEditor;
class UserInteraction;

struct SimulatorContext {
  QWidget& frame;
  SourceEditor& editor;
  OutputWindow& output;
  UserInteraction& user;
  const settings::ProjectSettings& settings;
  std::function<void(const QString&)> showStatus;   // the frame's status bar
  std::function<std::filesystem::path()> folder;    // the simulation folder
  std::function<void()> showBuildErrors;            // a program that does not build: as Compile
};

class SimulatorController : public QObject {
  Q_OBJECT

 public:
  explicit SimulatorController(SimulatorContext context);
  ~SimulatorController() override;

  // F5: goes on from a stop, else compiles the program and runs it in a new window.
  void runOrContinue();
  void stepOver();
  void stepInto();
  void stepOut();
  void toggleBreakpoint();
  // A new program text: its breakpoints go.
  void clearBreakpoints();

  SimulatorWindow* window() const { return window_; }
  EditorBreakpoints& breakpoints() const { return *breakpoints_; }

 private:
  enum class Start { kRun, kAtEntry };
  // Compiles the program and opens a new window on it; false when it does not build.
  bool open(Start start);
  void closeWindow();
  void wire();
  void showRuntimeError(const QString& status, const QByteArray& listingEntry, int line);
  void showStop(const QString& status, const QByteArray& listingEntry);
  void appendToOutput(const QByteArray& text);

  SimulatorContext context_;
  EditorBreakpoints* breakpoints_ = nullptr;  // owned by this
  SimulatorWindow* window_ = nullptr;         // while it is open
  bool editedSinceRun_ = false;               // the text changed after the window's compile
};

}  // namespace zepbc::ide
