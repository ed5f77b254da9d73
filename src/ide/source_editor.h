#pragma once

// The program editor. Its text is bytes: every byte of a program file is one character
// (8-bit, Latin-1 mapping) and comes back unchanged, so the IDE compiles and saves exactly
// what the user opened. Lines typed here end in CR LF like the program files.

#include <Qsci/qsciscintilla.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "base/file_io.h"

namespace zepbc::ide {

// The most characters the editor holds; an edit that would exceed it is refused whole.
inline constexpr long kEditorTextLimit = 0xFFFFF;
// A program file the editor could not hold whole is refused by its size before it is read.
inline constexpr base::InputLimit kEditorProgramInput{kEditorTextLimit, base::InputLimit::Beyond::kRefuse};

struct CaretPlace {
  int line = 1;    // 1-based line of the selection's start
  int column = 1;  // characters from the line's start to the selection's start, plus 1
};

// An error on a 1-based source line, as the compile listing or the check while typing found it.
struct ErrorMark {
  int line = 0;
  QString message;
};

struct FindOptions {
  bool matchCase = false;
  bool wholeWord = false;
};

class SourceEditor : public QsciScintilla {
  Q_OBJECT

 public:
  explicit SourceEditor(QWidget* parent = nullptr);

  // Colours the text with `lexer` from just after the first paint, or from the first program set
  // before it: an empty editor looks the same without it, and attaching it loads the fonts of
  // all its styles (bold, italic), which the first paint need not wait for.
  void setLexerAfterFirstPaint(QsciLexer* lexer);
  // Replaces the whole text; false (and nothing changed) when it exceeds the limit.
  bool setProgramBytes(std::span<const std::uint8_t> bytes);
  std::vector<std::uint8_t> programBytes() const;
  // Empties the editor and forgets its undo history and modified state.
  void clearProgram();
  // Marks the text as unmodified; the undo history stays.
  void markUnmodified();

  long textLength() const;
  long selectionStartPosition() const;
  long selectionEndPosition() const;
  bool hasSelectedText() const;
  CaretPlace caretPlace() const;
  // What Find offers to search for: the selection when it lies within one line, else the word
  // at the caret; empty when there is neither.
  QString searchTextAtCaret() const;
  // Moves the caret to the start of a 1-based line and scrolls it to the middle of the view.
  void goToSourceLineCentred(int line);

  // Searches forward from one character after the selection's start to the end of the text;
  // selects the match and returns true, or leaves the selection and returns false.
  bool findNext(const QByteArray& text, FindOptions options);

  // The one error mark in the margin, by 1-based source line, with its message on hover. Each
  // setting replaces the marks: the compile listing and the check while typing each tell all.
  void setErrorMarks(std::vector<ErrorMark> marks);
  void markErrorLines(std::span<const int> lines);
  void clearErrorMarks();
  std::vector<int> markedErrorLines() const;
  // The messages of the marks on a 1-based line, one a line; empty without a mark.
  QString errorMarkMessage(int line) const;
  // What a tooltip at a point of the viewport shows for the error mark margin; empty
  // elsewhere or for a line without a mark.
  QString marginToolTipAt(QPoint point) const;
  // The line the simulator stands on, highlighted (0 clears it); 0 when none is.
  void markExecutionLine(int line);
  int executionLine() const;
  // Moves the caret to the start of a 1-based line and shows it.
  void goToSourceLine(int line);

  // The clipboard still holds text this editor cut or copied (nobody has replaced it since).
  bool clipboardHoldsOwnText() const;

 signals:
  // The selection or the caret moved, or the text changed under it.
  void selectionMoved();
  // The Delete key went down in the editor (before the editor handles it).
  void deleteKeyPressed();
  // An edit was refused whole because the text would exceed kEditorTextLimit; the text and
  // its modified state are as before it.
  void editRefused();
  // The undo history was emptied (a new text) without a change of the text after it.
  void undoHistoryChanged();
  // Once, just after the first paint: what the first picture need not wait for follows.
  void firstPaintPassed();

 public slots:
  // Pastes the clipboard's text, or refuses it whole when it does not fit.
  void paste() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  // Every cut, copy and drag of this editor: its text, marked as this editor's.
  QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;

 private:
  void refuseOversizedInsert(int modificationType, int length);
  // Runs one user edit. An insertion the limit refuses takes back what the edit did before it
  // (the selection it replaced) when `takeBackAsOne`, and leaves the modified state alone.
  template <typename Edit>
  void runEdit(Edit edit, bool takeBackAsOne);
  // The characters a typed key would insert in place of the selection.
  long typedLength(const QKeyEvent& event) const;
  void updateLineNumberMargin();
  bool viewportEvent(QEvent* event) override;
  void attachPendingLexer();
  void passFirstPaint();

  // The marks as last set, by marker handle: a handle follows its line when lines are
  // inserted or deleted above it.
  struct HeldErrorMark {
    int handle = -1;
    QString message;
  };
  std::vector<HeldErrorMark> errorMarks_;
  std::pair<long, long> lastSelection_{-1, -1};  // as last reported by selectionMoved
  QsciLexer* pendingLexer_ = nullptr;  // until attached
  bool firstPaintSeen_ = false;
  bool insertRefused_ = false;  // during runEdit: the limit refused an insertion
  bool textChanged_ = false;    // during runEdit: text was inserted or deleted
  QByteArray clipboardMark_;  // unique to this editor, carried by the data it puts out
};

}  // namespace zepbc::ide
