/*
 * Connects the Scintilla editor's signals to the language service and turns the answers into
 * marks, lists and tips. An edit restarts a timer; when it runs out, checkNow reads the buffer
 * into text_, keeps the errors in checked_, and applyMarks draws those that typing_ lets through,
 * held in marked_. Status messages and error tooltips come from marked_, so they agree with what
 * is underlined. Completion, calltips and definitions refill text_ before they ask, because
 * document() hands it over as it stands. Positions are a 0-based line and a byte column;
 * positionOf and bytePositionOf convert them from and to Scintilla's byte positions.
 */
#include "ide/editor_assist.h"

#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

#include "ide/qt_text.h"
#include "ide/source_editor.h"

namespace zepbc::ide {

namespace {

constexpr int kLiveErrorIndicator = 8;  // below the lexer's own indicators
constexpr int kLiveErrorMarker = 3;     // beside the compile's error mark (1) and the run's line (2)
constexpr int kErrorMarkMargin = 1;
constexpr int kCompletionListId = 17;
constexpr int kHoverDwellMs = 500;

// Plain range tests, since the code arrives from Scintilla as an int and the <cctype> functions
// are undefined for values outside unsigned char.
bool IsWordCharacter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// An error at a position (an empty range, where an operand is missing at the line's end)
// has nothing to underline or hover: the editor marks its line's text, blanks aside.
assist::Range ShownRange(const assist::Range& range, const QString& lineText) {
  if (range.start != range.end) return range;
  const auto blank = [](QChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  // For "  PRINT \r\n", 10 characters, first stops at 2 and last at 7, so PRINT alone is marked.
  // Both are character indexes that later get added to byte positions, which relies on one byte a
  // character.
  int first = 0;
  int last = static_cast<int>(lineText.size());
  while (first < last && blank(lineText[first])) ++first;
  while (last > first && blank(lineText[last - 1])) --last;
  return {{range.start.line, first}, {range.start.line, last}};
}

}  // namespace

EditorAssist::EditorAssist(SourceEditor& editor, std::function<language::TargetTerminal()> target, QObject* parent)
    : QObject(parent), editor_(editor), target_(std::move(target)) {
  editor_.indicatorDefine(QsciScintilla::SquiggleIndicator, kLiveErrorIndicator);
  editor_.setIndicatorForegroundColor(QColor(0xd0, 0x20, 0x20), kLiveErrorIndicator);
  editor_.markerDefine(QsciScintilla::RightTriangle, kLiveErrorMarker);
  editor_.setMarkerBackgroundColor(QColor(0xe0, 0x60, 0x20), kLiveErrorMarker);
  // Bit 3 (1 << 3 = 8) is added to the margin's mask instead of replacing it, so the marks it
  // already shows stay visible.
  editor_.setMarginMarkerMask(kErrorMarkMargin, editor_.marginMarkerMask(kErrorMarkMargin) | (1 << kLiveErrorMarker));
  editor_.setCallTipsStyle(QsciScintilla::CallTipsNone);  // the service shows its own
  editor_.SendScintilla(QsciScintilla::SCI_SETMOUSEDWELLTIME, kHoverDwellMs);
  editor_.SendScintilla(QsciScintilla::SCI_AUTOCSETIGNORECASE, 1L);
  // Mouse events of a scroll area arrive at its viewport, so eventFilter has to watch that and not
  // the editor itself.
  editor_.viewport()->installEventFilter(this);

  checkTimer_.setSingleShot(true);
  checkTimer_.setInterval(kLiveCheckDelayMs);
  connect(&checkTimer_, &QTimer::timeout, this, &EditorAssist::checkNow);
  connect(&editor_, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int, int modificationType, const char*, int, int linesAdded, int, int, int, int, int) {
            textChanged(modificationType, linesAdded);
          });
  connect(&editor_, &SourceEditor::selectionMoved, this, &EditorAssist::caretMoved);
  connect(&editor_, &QsciScintillaBase::SCN_CHARADDED, this, &EditorAssist::charAdded);
  connect(&editor_, &QsciScintilla::userListActivated, this, [this](int id, const QString& label) {
    if (id == kCompletionListId) insertCompletion(label);
  });
  connect(&editor_, &QsciScintillaBase::SCN_DWELLSTART, this, &EditorAssist::showHover);
  connect(&editor_, &QsciScintillaBase::SCN_DWELLEND, this, [](int, int, int) { QToolTip::hideText(); });
}

// The target is asked for at each question, so a changed terminal counts from the next one; marks
// already drawn wait for the next check.
assist::Document EditorAssist::document() const { return {text_, target_()}; }

assist::Position EditorAssist::positionOf(long bytePosition) const {
  const long line = editor_.SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(bytePosition));
  const long start = editor_.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
  return {static_cast<std::int32_t>(line), static_cast<std::int32_t>(bytePosition - start)};
}

long EditorAssist::bytePositionOf(assist::Position position) const {
  return editor_.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(position.line)) +
         position.column;
}

assist::Position EditorAssist::caretPosition() const {
  return positionOf(editor_.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
}

void EditorAssist::setLiveChecking(bool on) {
  // The flag goes first, since checkNow returns at once while it is off.
  liveChecking_ = on;
  if (on) {
    checkNow();
  } else {
    checkTimer_.stop();
    // Clearing the marks alone would not do: caretMoved can still call applyMarks with checking
    // off, and that would draw the old errors again.
    checked_.clear();
    clearMarks();
  }
}

void EditorAssist::textChanged(int modificationType, int linesAdded) {
  // Drawing indicators and markers raises SCN_MODIFIED too. Without this test applyMarks would
  // start the timer, and one check would lead to the next 400 ms later, without end.
  if ((modificationType & (QsciScintilla::SC_MOD_INSERTTEXT | QsciScintilla::SC_MOD_DELETETEXT)) == 0) return;
  // A change within one line is typing; a paste or a new text of many lines is not.
  if (linesAdded == 0) {
    typing_.Edited(caretPosition().line);
  } else {
    typing_.Reset();
  }
  // Starting a running timer begins the wait anew: edits at 0, 150 and 300 ms give one check, at
  // 700 ms.
  if (liveChecking_) checkTimer_.start();
}

void EditorAssist::checkNow() {
  if (!liveChecking_) return;
  const std::vector<std::uint8_t> bytes = editor_.programBytes();
  text_.assign(bytes.begin(), bytes.end());
  checked_ = assist::Diagnose(document());
  applyMarks();
}

void EditorAssist::caretMoved() {
  // Read before CaretMoved, which may drop the line: a value before and none after means the caret
  // has left the line being typed.
  const std::optional<std::int32_t> typed = typing_.Line();
  typing_.CaretMoved(caretPosition().line);
  // The line left may now be marked; while a check is due the last one is out of date.
  if (typed && !typing_.Line() && !checkTimer_.isActive()) applyMarks();
  // Column -1 asks for the line's first marked error, wherever on the line it is. With no error an
  // empty message still goes out, so a listener learns that too.
  const std::optional<QString> message = diagnosticAt({caretPosition().line, -1});
  emit caretLineMessage(message.value_or(QString()));
}

void EditorAssist::clearMarks() {
  // The clear call works on the current indicator, so this one is chosen first; otherwise another
  // indicator's underlines could be wiped.
  editor_.SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, kLiveErrorIndicator);
  editor_.SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0L, editor_.textLength());
  editor_.markerDeleteAll(kLiveErrorMarker);
  marked_.clear();
}

void EditorAssist::applyMarks() {
  clearMarks();
  // Empty ranges are widened in marked_ below, while checked_ keeps them as the service gave them,
  // so a later call starts from the originals again.
  marked_ = typing_.Visible(checked_);
  for (assist::Diagnostic& diagnostic : marked_) {
    const int line = diagnostic.range.start.line;
    if (line < editor_.lines()) diagnostic.range = ShownRange(diagnostic.range, editor_.text(line));
  }
  editor_.SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, kLiveErrorIndicator);
  for (const assist::Diagnostic& diagnostic : marked_) {
    if (diagnostic.range.start.line >= editor_.lines()) continue;  // the text changed since
    const long start = bytePositionOf(diagnostic.range.start);
    const long end = bytePositionOf(diagnostic.range.end);
    // Scintilla takes a start and a length here, not an end. A range still empty, say 40 to 40, is
    // passed with length 1.
    editor_.SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start),
                          std::max(end - start, 1L));
    editor_.markerAdd(diagnostic.range.start.line, kLiveErrorMarker);
  }
}

std::vector<int> EditorAssist::markedLines() const {
  std::vector<int> lines;
  // The search includes the line it starts from and gives -1 when no mark is left, so going on
  // from the same line would loop forever.
  for (int line = editor_.markerFindNext(0, 1 << kLiveErrorMarker); line >= 0;
       line = editor_.markerFindNext(line + 1, 1 << kLiveErrorMarker)) {
    lines.push_back(line);
  }
  return lines;
}

std::optional<QString> EditorAssist::diagnosticAt(assist::Position position) const {
  const assist::Diagnostic* onLine = nullptr;
  for (const assist::Diagnostic& diagnostic : marked_) {
    if (diagnostic.range.start.line != position.line) continue;
    // The end is exclusive: for an error over columns 4 to 9, column 8 gets its message and column
    // 9 does not.
    if (position.column >= diagnostic.range.start.column && position.column < diagnostic.range.end.column) {
      return Latin1(diagnostic.message);
    }
    if (onLine == nullptr) onLine = &diagnostic;
  }
  if (onLine == nullptr || position.column >= 0) return std::nullopt;
  return Latin1(onLine->message);
}

QString EditorAssist::hoverTextAt(assist::Position position) const {
  if (const std::optional<QString> message = diagnosticAt(position)) return *message;
  // This method is const and cannot refill text_, so it reads the buffer into a string of its own.
  const std::vector<std::uint8_t> bytes = editor_.programBytes();
  const std::string text(bytes.begin(), bytes.end());
  const std::optional<assist::Hover> hover = assist::HoverAt({text, target_()}, position);
  return hover ? Latin1(hover->text) : QString();
}

void EditorAssist::showHover(int position, int x, int y) {
  // Scintilla reports a negative position when the mouse rests away from the text.
  if (position < 0) return;
  const QString text = hoverTextAt(positionOf(position));
  if (!text.isEmpty()) QToolTip::showText(editor_.viewport()->mapToGlobal(QPoint(x, y)), text, &editor_);
}

bool EditorAssist::complete() {
  const std::vector<std::uint8_t> bytes = editor_.programBytes();
  text_.assign(bytes.begin(), bytes.end());
  // The whole answer is kept, because the list carries labels alone and insertCompletion needs the
  // insert texts and the place to replace.
  completion_ = assist::Complete(document(), caretPosition());
  if (completion_.items.empty()) return false;
  QStringList labels;
  for (const assist::CompletionItem& item : completion_.items) labels.append(Latin1(item.label));
  // The service's order (the expected kind first) is the list's.
  editor_.SendScintilla(QsciScintilla::SCI_AUTOCSETORDER, QsciScintilla::SC_ORDER_CUSTOM);
  // A user list reports the choice and leaves the text as it is, unlike Scintilla's autocompletion
  // list, so insertCompletion has to make the edit.
  editor_.showUserList(kCompletionListId, labels);
  return true;
}

QStringList EditorAssist::completionLabels() const {
  QStringList labels;
  if (!editor_.isListActive()) return labels;
  for (const assist::CompletionItem& item : completion_.items) labels.append(Latin1(item.label));
  return labels;
}

void EditorAssist::insertCompletion(const QString& label) {
  const auto item = std::find_if(completion_.items.begin(), completion_.items.end(),
                                 [&](const assist::CompletionItem& i) { return Latin1(i.label) == label; });
  if (item == completion_.items.end()) return;
  editor_.SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
  const long start = bytePositionOf(completion_.replace.start);
  // The replaced range ends at the caret as it is now, not where it was when the list opened: if
  // PRI opened it and N was typed since, PRIN is replaced.
  const long caret = editor_.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  std::string insert = item->insertText;
  std::size_t caretOffset = insert.size();
  if (item->isSnippet) {
    // The snippet's lines take the current line's indentation and the program's line ends.
    const assist::PlainSnippet plain = assist::PlainInsertText(item->insertText);
    const std::string indentation(static_cast<std::size_t>(editor_.indentation(completion_.replace.start.line)), ' ');
    const auto expand = [&](std::string_view text) {
      std::string out;
      for (char c : text) out += c == '\n' ? "\r\n" + indentation : std::string(1, c);
      return out;
    };
    insert = expand(plain.text);
    // The text before the caret is expanded too, to count what line ends and indentation add. With
    // an indentation of 2 and the caret at 4, behind "ABC\n", the offset is 3 + 2 + 2 = 7.
    caretOffset = expand(std::string_view(plain.text).substr(0, plain.caret)).size();
  }
  editor_.beginUndoAction();
  editor_.SendScintilla(QsciScintilla::SCI_SETTARGETSTART, start);
  editor_.SendScintilla(QsciScintilla::SCI_SETTARGETEND, caret);
  editor_.SendScintilla(QsciScintilla::SCI_REPLACETARGET, static_cast<uintptr_t>(insert.size()), insert.c_str());
  editor_.endUndoAction();
  editor_.SendScintilla(QsciScintilla::SCI_GOTOPOS, start + static_cast<long>(caretOffset));
  // This comes last because item points into completion_.
  completion_ = {};
}

bool EditorAssist::showCallTip() {
  const std::vector<std::uint8_t> bytes = editor_.programBytes();
  text_.assign(bytes.begin(), bytes.end());
  const std::optional<assist::SignatureHelp> help = assist::Signatures(document(), caretPosition());
  if (!help) {
    editor_.SendScintilla(QsciScintilla::SCI_CALLTIPCANCEL);
    callTip_.clear();
    return false;
  }
  std::string tip;
  std::size_t highlightStart = 0;
  std::size_t highlightEnd = 0;
  for (std::size_t i = 0; i < help->signatures.size(); ++i) {
    const assist::SignatureInformation& form = help->signatures[i];
    if (!tip.empty()) tip += "\n";
    if (static_cast<std::int32_t>(i) == help->activeSignature) {
      // A negative index turns into a huge value here, fails the test below and leaves the
      // highlight empty.
      const auto parameter = static_cast<std::size_t>(help->activeParameter);
      if (parameter < form.parameters.size()) {
        // The offsets count from the start of the whole tip, so they are taken before the label is
        // appended. Behind a first form of 10 characters and its line break, a parameter at 4 to 6
        // is highlighted at 15 to 17.
        highlightStart = tip.size() + form.parameters[parameter].labelStart;
        highlightEnd = tip.size() + form.parameters[parameter].labelEnd;
      }
    }
    tip += form.label;
  }
  const long caret = editor_.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  editor_.SendScintilla(QsciScintilla::SCI_CALLTIPSHOW, static_cast<unsigned long>(caret), tip.c_str());
  // The highlight belongs to the tip on show, so it can be set only after the tip is opened.
  editor_.SendScintilla(QsciScintilla::SCI_CALLTIPSETHLT, static_cast<unsigned long>(highlightStart),
                        static_cast<long>(highlightEnd));
  callTip_ = Latin1(tip);
  return true;
}

// Scintilla is asked because it can close a tip by itself, for example on Esc, while callTip_
// keeps the last text.
bool EditorAssist::callTipShown() const { return editor_.SendScintilla(QsciScintilla::SCI_CALLTIPACTIVE) != 0; }

void EditorAssist::charAdded(int character) {
  if (character == '(' || character == ',') {
    showCallTip();
    return;
  }
  if (character == ')') {
    // The call closed: the enclosing call's tip, if any.
    showCallTip();
    return;
  }
  if (!IsWordCharacter(character) || editor_.isListActive()) return;
  const long caret = editor_.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  const long wordStart = editor_.SendScintilla(QsciScintilla::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(caret), 1L);
  // With the word starting at 9, a caret at 11 does nothing and one at 12 opens the list.
  if (caret - wordStart >= kAutoCompletionThreshold) complete();
}

bool EditorAssist::goToDefinition(std::optional<assist::Position> position) {
  const std::vector<std::uint8_t> bytes = editor_.programBytes();
  text_.assign(bytes.begin(), bytes.end());
  const std::vector<assist::Range> ranges = assist::Definition(document(), position.value_or(caretPosition()));
  if (ranges.empty()) return false;
  const assist::Range& target = ranges.front();
  // The first range wins. The name ends up selected with the caret behind it, and
  // ensureLineVisible opens a fold that hides the line.
  editor_.SendScintilla(QsciScintilla::SCI_SETSEL, static_cast<unsigned long>(bytePositionOf(target.start)),
                        bytePositionOf(target.end));
  editor_.ensureLineVisible(target.start.line);
  return true;
}

bool EditorAssist::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_.viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)) {
      const QPoint at = mouse->position().toPoint();
      const long position = editor_.SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINTCLOSE,
                                                  static_cast<unsigned long>(at.x()), static_cast<long>(at.y()));
      // Taking the press keeps the editor from placing the caret at the clicked spot after the
      // jump. Without a definition there, the press goes on to the editor as usual.
      if (position >= 0 && goToDefinition(positionOf(position))) return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zepbc::ide
