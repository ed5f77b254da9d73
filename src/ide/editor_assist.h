#pragma once

// Help while writing, on the source editor: errors marked a moment after typing stops
// (squiggly underline, margin mark, tooltip, status text), the completion list, calltips of
// built-in calls, hover texts and going to a label's definition. All answers come from the
// core's language service; this class only shows them.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

#include "assist/language_service.h"
#include "assist/typing_line.h"
#include "language/target_terminal.h"

class QKeyEvent;

namespace zepbc::ide {

class SourceEditor;

// How long typing must pause before the buffer is checked.
inline constexpr int kLiveCheckDelayMs = 400;
// Characters of a word typed before the completion list opens by itself.
inline constexpr int kAutoCompletionThreshold = 3;

class EditorAssist : public QObject {
  Q_OBJECT

 public:
  EditorAssist(SourceEditor& editor, std::function<language::TargetTerminal()> target, QObject* parent = nullptr);

  // Checking while typing; off clears the marks.
  void setLiveChecking(bool on);
  bool liveChecking() const { return liveChecking_; }
  // Checks the buffer now (the pause's work).
  void checkNow();

  // The errors marked now, and the lines that carry a margin mark (0-based).
  const std::vector<assist::Diagnostic>& markedDiagnostics() const { return marked_; }
  std::vector<int> markedLines() const;
  // The message of a marked error covering the position, or of the first on its line.
  std::optional<QString> diagnosticAt(assist::Position position) const;
  // What a tooltip over the position shows: its error, else what the word is.
  QString hoverTextAt(assist::Position position) const;

  // Opens the completion list for the word at the caret (Ctrl+Space); false when nothing fits.
  bool complete();
  // The labels the open list shows (empty when none is open).
  QStringList completionLabels() const;
  // Inserts a list entry as if the user picked it. A structure's places are then visited in
  // turn: the first is selected, Tab selects the next, and after the last Tab goes to the
  // structure's final caret.
  void insertCompletion(const QString& label);
  // A structure inserted by completion still has places to visit.
  bool visitingPlaces() const { return !places_.empty(); }

  // Shows the calltip of the call at the caret; false outside a call.
  bool showCallTip();
  QString callTipText() const { return callTip_; }
  bool callTipShown() const;

  // Moves the caret to the definition of the label at `position` (the caret when none);
  // false when the word there is no defined label.
  bool goToDefinition(std::optional<assist::Position> position = std::nullopt);

  assist::Position caretPosition() const;

 signals:
  // The message of the error on the caret's line, or empty when it has none.
  void caretLineMessage(const QString& message);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  assist::Document document() const;
  void textChanged(int modificationType, int linesAdded);
  void caretMoved();
  void charAdded(int character);
  void applyMarks();
  void clearMarks();
  void showHover(int position, int x, int y);
  // Keys while the list is open or a structure's places are visited; true when taken here.
  bool completionKey(const QKeyEvent& key);
  bool enterChoosesItem() const;
  void refilterCompletion();
  void markPlaces(long start, const assist::PlainSnippet& plain, const std::string& inserted);
  void selectNextPlace();
  bool caretAmongPlaces() const;
  void endPlaces();
  assist::Position positionOf(long bytePosition) const;
  long bytePositionOf(assist::Position position) const;

  SourceEditor& editor_;
  std::function<language::TargetTerminal()> target_;
  QTimer checkTimer_;
  bool liveChecking_ = true;
  std::string text_;  // the buffer as last read for a question
  std::vector<assist::Diagnostic> checked_;  // every error of the last check
  std::vector<assist::Diagnostic> marked_;   // those shown
  assist::TypingLine typing_;
  assist::CompletionList completion_;        // the open list's entries
  bool chosenWithArrows_ = false;            // an arrow key moved the open list's choice
  bool kindImagesRegistered_ = false;        // the list's kind marks, drawn for the first list
  std::vector<int> places_;                  // the inserted structure's places still to visit, in turn
  QString callTip_;
};

}  // namespace zepbc::ide
