/*
 * Adapts a Scintilla text widget to hold a program as single bytes under a fixed size limit. Key
 * presses, pastes, drops and composed input go through runEdit, which clears two flags, performs
 * the edit and then reads the flags back. The modification handler connected in the constructor
 * sets those flags while the edit is still running, so limit and rollback depend on that shared
 * state. Loading a whole program bypasses runEdit and checks the size itself. Error marks and the
 * execution line are Scintilla markers, looked up by handle or by mask, so they follow the text as
 * it is edited.
 */
#include "ide/source_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QTimer>
#include <QToolTip>
#include <QUuid>

namespace zepbc::ide {

namespace {

// Margins are numbered from the left, and marginToolTipAt relies on this order when it adds up
// widths to find the error margin.
constexpr int kLineNumberMargin = 0;
constexpr int kErrorMarkMargin = 1;
constexpr int kErrorMarker = 1;
// The line the simulator stands on: a background marker, so it shows in the text itself.
constexpr int kExecutionMarker = 2;
// A private format beside the text: whoever replaces the clipboard drops it, so its presence
// tells that the text there is still ours. The platform's own ownership test is not available
// everywhere (the offscreen platform never reports ownership).
constexpr const char* kOwnTextFormat = "application/x-zepbc-ide-source";

}  // namespace

SourceEditor::SourceEditor(QWidget* parent)
    : QsciScintilla(parent), clipboardMark_(QUuid::createUuid().toByteArray()) {
  setUtf8(false);  // one byte, one character
  setEolMode(EolWindows);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setMarginsFont(font());
  setMarginType(kLineNumberMargin, NumberMargin);
  setMarginLineNumbers(kLineNumberMargin, true);
  setMarginType(kErrorMarkMargin, SymbolMargin);
  setMarginWidth(kErrorMarkMargin, 14);
  // The mask is 1 << 1 = 2, so this margin shows the error circle only. The execution marker stays
  // out of the mask because Scintilla colours the line's background for it when no margin displays
  // it.
  setMarginMarkerMask(kErrorMarkMargin, 1 << kErrorMarker);
  markerDefine(QsciScintilla::Circle, kErrorMarker);
  setMarkerBackgroundColor(QColor(0xd0, 0x20, 0x20), kErrorMarker);
  setMarkerForegroundColor(QColor(0x80, 0x00, 0x00), kErrorMarker);
  markerDefine(QsciScintilla::Background, kExecutionMarker);
  setMarkerBackgroundColor(QColor(0xff, 0xe8, 0x80), kExecutionMarker);
  // The limit depends on the insert-check notice, which must be among the events reported; without
  // it refuseOversizedInsert could not act before text goes in.
  SendScintilla(SCI_SETMODEVENTMASK, SC_MODEVENTMASKALL);
  updateLineNumberMargin();

  connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int, int modificationType, const char*, int length, int linesAdded, int, int, int,
                 int, int) {
            refuseOversizedInsert(modificationType, length);
            if (linesAdded != 0) updateLineNumberMargin();
          });
  // Only a selection that really moved is reported, as the status line and the toolbar rule
  // expect: a change of the text that leaves the caret where it was (Delete) is none.
  connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
    const std::pair<long, long> selection{selectionStartPosition(), selectionEndPosition()};
    // The stored pair starts as -1, -1, which no real selection equals, so the first update is
    // reported even with the caret at 0.
    if (selection == lastSelection_) return;
    lastSelection_ = selection;
    emit selectionMoved();
  });
}

// Called for each modification notice. The insert check arrives before the text is inserted, and
// after a replaced selection has been deleted, so the current length plus the new length is the
// final size. With 1048570 characters held, 5 more reach the limit of 1048575 and pass; 6 are
// refused.
void SourceEditor::refuseOversizedInsert(int modificationType, int length) {
  if ((modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) != 0 && length > 0) textChanged_ = true;
  if ((modificationType & SC_MOD_INSERTCHECK) == 0) return;
  if (textLength() + length > kEditorTextLimit) {
    // Replaces the pending insertion by nothing; this is the point at which Scintilla allows the
    // text to be changed.
    SendScintilla(SCI_CHANGEINSERTION, uintptr_t{0}, "");
    insertRefused_ = true;
  }
}

// Notes the state before the edit, runs it, and returns at once unless an insertion was refused.
// For example, a paste too large over 10 selected characters first deletes them and then has its
// insertion refused; the undo brings the 10 back and the old selection is set again. Without
// takeBackAsOne such a deletion stays, and the text then rightly counts as modified.
template <typename Edit>
void SourceEditor::runEdit(Edit edit, bool takeBackAsOne) {
  const bool wasModified = isModified();
  const bool couldUndo = isUndoAvailable();
  const long anchor = SendScintilla(SCI_GETANCHOR);
  const long caret = SendScintilla(SCI_GETCURRENTPOS);
  insertRefused_ = false;
  textChanged_ = false;
  if (takeBackAsOne) SendScintilla(SCI_BEGINUNDOACTION);
  edit();
  if (takeBackAsOne) SendScintilla(SCI_ENDUNDOACTION);
  if (!insertRefused_) return;
  // Undo only when this edit changed something: otherwise the step taken back would be an earlier
  // one of the user's.
  if (textChanged_ && takeBackAsOne) {
    SendScintilla(SCI_UNDO);
    // Anchor and caret are restored separately, so a selection made backwards keeps its direction.
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
    // The text is as before again, which lets the two checks below restore the modified state and
    // the history.
    textChanged_ = false;
  }
  // A refused insertion still tells the editor that the save point was left, and may leave an
  // empty step to undo; with no history before it, none is kept.
  if (!wasModified && !textChanged_) markUnmodified();
  // Emptying the buffer is limited to the case where nothing could be undone before, so no earlier
  // undo step is lost.
  if (!couldUndo && !textChanged_ && isUndoAvailable()) {
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    emit undoHistoryChanged();
  }
  emit editRefused();
}

// Return counts as 2 because the line end mode is CR LF. Keys without printable text, such as
// arrows or Backspace, count as 0 and so pass the limit check even when the text is full.
long SourceEditor::typedLength(const QKeyEvent& event) const {
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return 2;  // CR LF
  const QString text = event.text();
  if (text.isEmpty() || !text.at(0).isPrint()) return 0;
  return text.size();
}

// Reserves room for at least four digits and a space, so the margin keeps its width up to 9999
// lines and grows at 10000.
void SourceEditor::updateLineNumberMargin() {
  const QString widest = QString::number(std::max(lines(), 1000)) + QLatin1Char(' ');
  setMarginWidth(kLineNumberMargin, widest);
}

// Only holds the pointer. A lexer given after the first paint has passed waits for the next
// setProgramBytes.
void SourceEditor::setLexerAfterFirstPaint(QsciLexer* lexer) { pendingLexer_ = lexer; }

// Reached from the first paint and from loading a program; whichever comes first clears the
// pointer, so the other does nothing.
void SourceEditor::attachPendingLexer() {
  if (pendingLexer_ == nullptr) return;
  setLexer(pendingLexer_);
  pendingLexer_ = nullptr;
}

void SourceEditor::passFirstPaint() {
  attachPendingLexer();
  emit firstPaintPassed();
}

bool SourceEditor::setProgramBytes(std::span<const std::uint8_t> bytes) {
  if (static_cast<long>(bytes.size()) > kEditorTextLimit) return false;
  attachPendingLexer();
  // The old text must go first: the append also passes the insert check, which would otherwise
  // count old and new text together.
  SendScintilla(SCI_CLEARALL);
  SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()),
                reinterpret_cast<const char*>(bytes.data()));
  SendScintilla(SCI_GOTOPOS, 0L);
  clearErrorMarks();
  // Emptied only after the new text is in, so that Undo cannot lead back to the previous program.
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  markUnmodified();
  emit undoHistoryChanged();
  return true;
}

std::vector<std::uint8_t> SourceEditor::programBytes() const {
  const long length = textLength();
  // Scintilla's pointer is valid only until the next change of the text, hence the copy returned
  // below.
  const auto* text = static_cast<const std::uint8_t*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
  if (text == nullptr || length <= 0) return {};
  return {text, text + length};
}

void SourceEditor::clearProgram() {
  SendScintilla(SCI_CLEARALL);
  clearErrorMarks();
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  markUnmodified();
  emit undoHistoryChanged();
}

void SourceEditor::markUnmodified() { SendScintilla(SCI_SETSAVEPOINT); }

long SourceEditor::textLength() const { return SendScintilla(SCI_GETLENGTH); }
long SourceEditor::selectionStartPosition() const { return SendScintilla(SCI_GETSELECTIONSTART); }
long SourceEditor::selectionEndPosition() const { return SendScintilla(SCI_GETSELECTIONEND); }
bool SourceEditor::hasSelectedText() const {
  return selectionEndPosition() > selectionStartPosition();
}

// Scintilla counts from 0 and the result from 1: a selection starting at position 12, on a line
// that starts at 10, gives column 3.
CaretPlace SourceEditor::caretPlace() const {
  const long start = selectionStartPosition();
  const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
  const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
  return {static_cast<int>(line + 1), static_cast<int>(start - lineStart + 1)};
}

QString SourceEditor::searchTextAtCaret() const {
  if (hasSelectedText()) {
    const QString selected = selectedText();
    return selected.contains('\n') || selected.contains('\r') ? QString() : selected;
  }
  const long caret = SendScintilla(SCI_GETCURRENTPOS);
  // The last argument restricts the search to word characters; with none beside the caret, start
  // and end are equal and the result is empty.
  const long start = SendScintilla(SCI_WORDSTARTPOSITION, static_cast<unsigned long>(caret), 1L);
  const long end = SendScintilla(SCI_WORDENDPOSITION, static_cast<unsigned long>(caret), 1L);
  if (end <= start) return {};
  const std::vector<std::uint8_t> bytes = programBytes();
  return QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()) + start, static_cast<qsizetype>(end - start));
}

void SourceEditor::goToSourceLineCentred(int line) {
  goToSourceLine(line);
  const long index = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(SendScintilla(SCI_GETCURRENTPOS)));
  // Folded or wrapped lines make the displayed row differ from the document line, and scrolling
  // counts displayed rows. For row 100 with 40 on screen the first row becomes 80; for row 10 it
  // is held at 0.
  const long visible = SendScintilla(SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(index));
  const long onScreen = SendScintilla(SCI_LINESONSCREEN);
  SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(std::max(0L, visible - onScreen / 2)));
}

bool SourceEditor::findNext(const QByteArray& text, FindOptions options) {
  if (text.isEmpty()) return false;
  const long from = selectionStartPosition() + 1;
  const long to = textLength();
  // Happens when the selection starts at the end of the text: at 20 of 20, from is 21. Scintilla
  // would search backwards if the target's start lay after its end.
  if (from > to) return false;
  int flags = 0;
  if (options.matchCase) flags |= SCFIND_MATCHCASE;
  if (options.wholeWord) flags |= SCFIND_WHOLEWORD;
  SendScintilla(SCI_SETSEARCHFLAGS, flags);
  SendScintilla(SCI_SETTARGETSTART, from);
  SendScintilla(SCI_SETTARGETEND, to);
  const long found = SendScintilla(SCI_SEARCHINTARGET, static_cast<uintptr_t>(text.size()),
                                   text.constData());
  if (found < 0) return false;
  const long end = SendScintilla(SCI_GETTARGETEND);
  SendScintilla(SCI_SETSEL, static_cast<unsigned long>(found), end);
  return true;
}

void SourceEditor::setErrorMarks(std::vector<ErrorMark> marks) {
  markerDeleteAll(kErrorMarker);
  errorMarks_.clear();
  for (ErrorMark& mark : marks) {
    // Marks outside the current text are dropped, since the listing's line may not exist here.
    if (mark.line < 1 || mark.line > lines()) continue;
    errorMarks_.push_back({markerAdd(mark.line - 1, kErrorMarker), std::move(mark.message)});
  }
}

void SourceEditor::markErrorLines(std::span<const int> sourceLines) {
  std::vector<ErrorMark> marks;
  // An empty message still shows the circle, but errorMarkMessage skips it and no tooltip appears.
  for (int line : sourceLines) marks.push_back({line, QString()});
  setErrorMarks(std::move(marks));
}

void SourceEditor::clearErrorMarks() {
  markerDeleteAll(kErrorMarker);
  errorMarks_.clear();
}

QString SourceEditor::errorMarkMessage(int line) const {
  QStringList messages;
  for (const HeldErrorMark& mark : errorMarks_) {
    // Asks for the marker's present line, not the one it was set on. Marks that edits have brought
    // together on one line have their messages joined, each different text once.
    if (markerLine(mark.handle) == line - 1 && !mark.message.isEmpty() && !messages.contains(mark.message)) {
      messages << mark.message;
    }
  }
  return messages.join('\n');
}

QString SourceEditor::marginToolTipAt(QPoint point) const {
  int left = 0;
  for (int margin = 0; margin < kErrorMarkMargin; ++margin) left += marginWidth(margin);
  // With a line number margin 40 pixels wide and this one 14, x from 40 to 53 is inside.
  if (point.x() < left || point.x() >= left + marginWidth(kErrorMarkMargin)) return {};
  // One pixel past the margin, so the lookup lands in the text area; only the height of the point
  // decides the line.
  const int textStart = left + marginWidth(kErrorMarkMargin) + 1;
  const long position = SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(textStart), static_cast<long>(point.y()));
  const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
  return errorMarkMessage(static_cast<int>(line) + 1);
}

bool SourceEditor::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Paint && !firstPaintSeen_) {
    firstPaintSeen_ = true;
    // A zero timer fires from the event loop, after this paint event has been handled.
    QTimer::singleShot(0, this, &SourceEditor::passFirstPaint);
  }
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString message = marginToolTipAt(help->pos());
    if (!message.isEmpty()) {
      QToolTip::showText(help->globalPos(), message, viewport());
      return true;
    }
  }
  return QsciScintilla::viewportEvent(event);
}

std::vector<int> SourceEditor::markedErrorLines() const {
  std::vector<int> marked;
  // The search goes on from the line after each hit, so a line with several marks is listed once,
  // in ascending order.
  for (int line = markerFindNext(0, 1 << kErrorMarker); line >= 0;
       line = markerFindNext(line + 1, 1 << kErrorMarker)) {
    marked.push_back(line + 1);
  }
  return marked;
}

void SourceEditor::markExecutionLine(int line) {
  // The old highlight is removed before the range check, so 0 or a line past the end clears it.
  markerDeleteAll(kExecutionMarker);
  if (line < 1 || line > lines()) return;
  markerAdd(line - 1, kExecutionMarker);
  ensureLineVisible(line - 1);
}

int SourceEditor::executionLine() const {
  const int line = markerFindNext(0, 1 << kExecutionMarker);
  return line < 0 ? 0 : line + 1;
}

void SourceEditor::goToSourceLine(int line) {
  // Out-of-range lines go to the nearest one: in a text of 50 lines, 0 gives index 0 and 99 gives
  // index 49.
  const int index = std::clamp(line, 1, std::max(lines(), 1)) - 1;
  setCursorPosition(index, 0);
  ensureLineVisible(index);
  setFocus();
}

QMimeData* SourceEditor::toMimeData(const QByteArray& text, bool rectangular) const {
  QMimeData* mime = QsciScintilla::toMimeData(text, rectangular);
  mime->setData(kOwnTextFormat, clipboardMark_);
  return mime;
}

bool SourceEditor::clipboardHoldsOwnText() const {
  const QMimeData* mime = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
  // The mark differs for each editor instance, so text copied from another SourceEditor does not
  // count as own.
  return mime != nullptr && mime->hasText() && mime->data(kOwnTextFormat) == clipboardMark_;
}

void SourceEditor::keyPressEvent(QKeyEvent* event) {
  // Any Delete key counts: the keypad's, and with Ctrl or Shift.
  if (event->key() == Qt::Key_Delete) emit deleteKeyPressed();
  // Typing is checked before the editor sees it, so that its undo steps stay as they are; an
  // insertion the check does not foresee is still refused by the editor itself.
  const long selected = selectionEndPosition() - selectionStartPosition();
  // The selection is subtracted because typing replaces it: a full text with 3 characters selected
  // still accepts one key. A read-only editor skips the check.
  if (!isReadOnly() && textLength() - selected + typedLength(*event) > kEditorTextLimit) {
    event->accept();
    emit editRefused();
    return;
  }
  // A paste by key is one step like the menu's; typed characters keep the editor's grouping.
  runEdit([&] { QsciScintilla::keyPressEvent(event); }, event->matches(QKeySequence::Paste));
}

void SourceEditor::paste() {
  runEdit([this] { QsciScintilla::paste(); }, true);
}

void SourceEditor::dropEvent(QDropEvent* event) {
  // Grouped as one step, so a refused drop also takes back any deletion made within it.
  runEdit([&] { QsciScintilla::dropEvent(event); }, true);
}

// Composed characters: refused by the editor itself, with the modified state kept.
void SourceEditor::inputMethodEvent(QInputMethodEvent* event) {
  runEdit([&] { QsciScintilla::inputMethodEvent(event); }, false);
}

}  // namespace zepbc::ide
