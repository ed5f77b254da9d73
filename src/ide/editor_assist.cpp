#include "ide/editor_assist.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

#include "ide/qt_text.h"
#include "ide/source_editor.h"

namespace zepbc::ide {

namespace {

constexpr int kLiveErrorIndicator = 8;  // below the lexer's own indicators
constexpr int kPlaceIndicator = 9;      // the places of an inserted structure, valued by their number
constexpr int kFinalCaretValue = 1000;  // marks the byte before the structure's final caret
constexpr int kStructureIndicator = 10; // unseen: the whole inserted structure, while its places are visited
constexpr int kCompletionListId = 17;
constexpr int kCompletionListRows = 12;
constexpr int kHoverDwellMs = 500;
constexpr int kKindImageSize = 14;

// The mark before each list entry that tells its kind, by CompletionKind.
struct KindMark {
  assist::CompletionKind kind;
  char letter;
  QRgb colour;
};
constexpr KindMark kKindMarks[] = {
    {assist::CompletionKind::kStatement, 'S', 0x2060c0}, {assist::CompletionKind::kFunction, 'F', 0x8040b0},
    {assist::CompletionKind::kKeyword, 'K', 0x607080},   {assist::CompletionKind::kVariable, 'V', 0x208040},
    {assist::CompletionKind::kLabel, 'L', 0xb06010},     {assist::CompletionKind::kSnippet, '{', 0xc03030},
};

// Image ids start at 1: 0 is an entry without one.
int KindImageId(assist::CompletionKind kind) { return static_cast<int>(kind) + 1; }

QPixmap KindImage(const KindMark& mark) {
  QPixmap image(kKindImageSize, kKindImageSize);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(mark.colour));
  painter.drawRoundedRect(image.rect().adjusted(0, 0, -1, -1), 3, 3);
  QFont font = painter.font();
  font.setPixelSize(kKindImageSize - 4);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(image.rect(), Qt::AlignCenter, QString(QLatin1Char(mark.letter)));
  return image;
}

bool IsListMoveKey(int key) {
  return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

QString UpperCase(const QString& text) { return text.toUpper(); }

bool IsWordCharacter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// An error at a position (an empty range, where an operand is missing at the line's end)
// has nothing to underline or hover: the editor marks its line's text, blanks aside.
assist::Range ShownRange(const assist::Range& range, const QString& lineText) {
  if (range.start != range.end) return range;
  const auto blank = [](QChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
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
  editor_.setCallTipsStyle(QsciScintilla::CallTipsNone);  // the service shows its own
  editor_.SendScintilla(QsciScintilla::SCI_SETMOUSEDWELLTIME, kHoverDwellMs);
  editor_.SendScintilla(QsciScintilla::SCI_AUTOCSETIGNORECASE, 1L);
  editor_.SendScintilla(QsciScintilla::SCI_AUTOCSETMAXHEIGHT, kCompletionListRows);
  editor_.indicatorDefine(QsciScintilla::BoxIndicator, kPlaceIndicator);
  editor_.indicatorDefine(QsciScintilla::HiddenIndicator, kStructureIndicator);
  editor_.setIndicatorForegroundColor(QColor(0x80, 0x80, 0x80), kPlaceIndicator);
  editor_.viewport()->installEventFilter(this);
  editor_.installEventFilter(this);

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
  liveChecking_ = on;
  if (on) {
    checkNow();
  } else {
    checkTimer_.stop();
    checked_.clear();
    clearMarks();
  }
}

void EditorAssist::textChanged(int modificationType, int linesAdded) {
  if ((modificationType & (QsciScintilla::SC_MOD_INSERTTEXT | QsciScintilla::SC_MOD_DELETETEXT)) == 0) return;
  // A change within one line is typing; a paste or a new text of many lines is not.
  if (linesAdded == 0) {
    typing_.Edited(caretPosition().line);
  } else {
    typing_.Reset();
  }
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
  if (!places_.empty() && !caretAmongPlaces()) endPlaces();
  const std::optional<std::int32_t> typed = typing_.Line();
  typing_.CaretMoved(caretPosition().line);
  // The line left may now be marked; while a check is due the last one is out of date.
  if (typed && !typing_.Line() && !checkTimer_.isActive()) applyMarks();
  const std::optional<QString> message = diagnosticAt({caretPosition().line, -1});
  emit caretLineMessage(message.value_or(QString()));
}

void EditorAssist::clearMarks() {
  editor_.SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, kLiveErrorIndicator);
  editor_.SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0L, editor_.textLength());
  editor_.clearErrorMarks();
  marked_.clear();
}

void EditorAssist::applyMarks() {
  clearMarks();
  marked_ = typing_.Visible(checked_);
  for (assist::Diagnostic& diagnostic : marked_) {
    const int line = diagnostic.range.start.line;
    if (line < editor_.lines()) diagnostic.range = ShownRange(diagnostic.range, editor_.text(line));
  }
  editor_.SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, kLiveErrorIndicator);
  // The margin's one error mark: the check's marks replace the last compile's, so a fixed
  // line loses its mark.
  std::vector<ErrorMark> marks;
  for (const assist::Diagnostic& diagnostic : marked_) {
    if (diagnostic.range.start.line >= editor_.lines()) continue;  // the text changed since
    const long start = bytePositionOf(diagnostic.range.start);
    const long end = bytePositionOf(diagnostic.range.end);
    editor_.SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start),
                          std::max(end - start, 1L));
    marks.push_back({diagnostic.range.start.line + 1, Latin1(diagnostic.message)});
  }
  editor_.setErrorMarks(std::move(marks));
}

std::vector<int> EditorAssist::markedLines() const {
  std::vector<int> lines;
  for (const assist::Diagnostic& diagnostic : marked_) {
    const int line = diagnostic.range.start.line;
    if (line < editor_.lines() && std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::optional<QString> EditorAssist::diagnosticAt(assist::Position position) const {
  const assist::Diagnostic* onLine = nullptr;
  for (const assist::Diagnostic& diagnostic : marked_) {
    if (diagnostic.range.start.line != position.line) continue;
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
  const std::vector<std::uint8_t> bytes = editor_.programBytes();
  const std::string text(bytes.begin(), bytes.end());
  const std::optional<assist::Hover> hover = assist::HoverAt({text, target_()}, position);
  return hover ? Latin1(hover->text) : QString();
}

void EditorAssist::showHover(int position, int x, int y) {
  if (position < 0) return;
  const QString text = hoverTextAt(positionOf(position));
  if (!text.isEmpty()) QToolTip::showText(editor_.viewport()->mapToGlobal(QPoint(x, y)), text, &editor_);
}

bool EditorAssist::complete() {
  const std::vector<std::uint8_t> bytes = editor_.programBytes();
  text_.assign(bytes.begin(), bytes.end());
  completion_ = assist::Complete(document(), caretPosition());
  chosenWithArrows_ = false;
  if (completion_.items.empty()) {
    editor_.SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
    return false;
  }
  // The kind marks are drawn for the first list, not at start.
  if (!kindImagesRegistered_) {
    for (const KindMark& mark : kKindMarks) editor_.registerImage(KindImageId(mark.kind), KindImage(mark));
    kindImagesRegistered_ = true;
  }
  QStringList labels;
  for (const assist::CompletionItem& item : completion_.items) {
    labels.append(QString("%1?%2").arg(Latin1(item.label)).arg(KindImageId(item.kind)));
  }
  // The service's order (the expected kind first) is the list's.
  editor_.SendScintilla(QsciScintilla::SCI_AUTOCSETORDER, QsciScintilla::SC_ORDER_CUSTOM);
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
  const long caret = editor_.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  std::string insert = item->insertText;
  std::size_t caretOffset = insert.size();
  std::optional<assist::PlainSnippet> plain;
  if (item->isSnippet) {
    // The snippet's lines take the current line's indentation and the program's line ends.
    plain = assist::PlainInsertText(item->insertText);
    const std::string line = editor_.text(completion_.replace.start.line).toLatin1().toStdString();
    const std::string indentation = line.substr(0, std::min(line.find_first_not_of(" \t"), line.size()));
    const auto expand = [&](std::string_view text) {
      std::string out;
      for (char c : text) out += c == '\n' ? "\r\n" + indentation : std::string(1, c);
      return out;
    };
    insert = expand(plain->text);
    caretOffset = expand(std::string_view(plain->text).substr(0, plain->caret)).size();
    // Places and the final caret by their offsets in what is inserted.
    for (assist::SnippetPlace& place : plain->places) {
      const std::size_t end = expand(std::string_view(plain->text).substr(0, place.offset + place.length)).size();
      place.offset = expand(std::string_view(plain->text).substr(0, place.offset)).size();
      place.length = end - place.offset;
    }
    plain->finalCaret = expand(std::string_view(plain->text).substr(0, plain->finalCaret)).size();
  }
  endPlaces();
  editor_.beginUndoAction();
  editor_.SendScintilla(QsciScintilla::SCI_SETTARGETSTART, start);
  editor_.SendScintilla(QsciScintilla::SCI_SETTARGETEND, caret);
  editor_.SendScintilla(QsciScintilla::SCI_REPLACETARGET, static_cast<uintptr_t>(insert.size()), insert.c_str());
  editor_.endUndoAction();
  editor_.SendScintilla(QsciScintilla::SCI_GOTOPOS, start + static_cast<long>(caretOffset));
  if (plain) markPlaces(start, *plain, insert);
  completion_ = {};
}

// Each place carries its number as the indicator's value; the byte before the final caret
// carries kFinalCaretValue. Edits move them with the text; a place typed over goes.
void EditorAssist::markPlaces(long start, const assist::PlainSnippet& plain, const std::string& inserted) {
  editor_.SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, kStructureIndicator);
  editor_.SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start),
                        static_cast<long>(inserted.size()));
  editor_.SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, kPlaceIndicator);
  for (const assist::SnippetPlace& place : plain.places) {
    if (place.length == 0) continue;
    editor_.SendScintilla(QsciScintilla::SCI_SETINDICATORVALUE, static_cast<unsigned long>(place.number));
    editor_.SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start + static_cast<long>(place.offset)),
                          static_cast<long>(place.length));
    places_.push_back(static_cast<int>(place.number));
  }
  if (plain.finalCaret > 0 && plain.finalCaret <= inserted.size()) {
    editor_.SendScintilla(QsciScintilla::SCI_SETINDICATORVALUE, static_cast<unsigned long>(kFinalCaretValue));
    editor_.SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE,
                          static_cast<unsigned long>(start + static_cast<long>(plain.finalCaret) - 1), 1L);
    places_.push_back(kFinalCaretValue);
  }
  // The caret stands on the first place (the insertion put it there): it is selected, and Tab
  // goes on from the second.
  if (plain.places.empty() || plain.places.front().length == 0 || places_.empty()) return;
  places_.erase(places_.begin());
  const long caret = editor_.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  const long end = editor_.SendScintilla(QsciScintilla::SCI_INDICATOREND, static_cast<unsigned long>(kPlaceIndicator), caret);
  editor_.SendScintilla(QsciScintilla::SCI_SETSEL, static_cast<unsigned long>(caret), end);
}

void EditorAssist::selectNextPlace() {
  const int wanted = places_.front();
  places_.erase(places_.begin());
  const long length = editor_.textLength();
  for (long at = 0; at < length;) {
    const long end = editor_.SendScintilla(QsciScintilla::SCI_INDICATOREND, static_cast<unsigned long>(kPlaceIndicator), at);
    if (end <= at) break;
    if (editor_.SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, static_cast<unsigned long>(kPlaceIndicator), at) == wanted) {
      if (wanted == kFinalCaretValue) {
        editor_.SendScintilla(QsciScintilla::SCI_GOTOPOS, end);
      } else {
        editor_.SendScintilla(QsciScintilla::SCI_SETSEL, static_cast<unsigned long>(at), end);
      }
      break;
    }
    at = end;
  }
  if (wanted == kFinalCaretValue || places_.empty()) endPlaces();
}

// Within the inserted structure (as edits have grown or shrunk it): leaving it ends the visit,
// so a Tab elsewhere is the editor's own again.
bool EditorAssist::caretAmongPlaces() const {
  const auto indicator = static_cast<unsigned long>(kStructureIndicator);
  const long caret = editor_.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  // The structure's run, or the one ending at the caret (the caret after its last byte).
  for (const long at : {caret, caret - 1}) {
    if (at >= 0 && editor_.SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, indicator, at) != 0) return true;
  }
  return false;
}

void EditorAssist::endPlaces() {
  places_.clear();
  for (const int indicator : {kPlaceIndicator, kStructureIndicator}) {
    editor_.SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, indicator);
    editor_.SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0L, editor_.textLength());
  }
}

// Enter takes an entry only when the arrows chose it and it differs from the word typed; else
// it is a line break (the word typed may already be the whole word, as CLS or END are).
bool EditorAssist::enterChoosesItem() const {
  if (!chosenWithArrows_) return false;
  const long index = editor_.SendScintilla(QsciScintilla::SCI_AUTOCGETCURRENT);
  if (index < 0 || index >= static_cast<long>(completion_.items.size())) return false;
  const long start = bytePositionOf(completion_.replace.start);
  const long caret = editor_.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  const QString typed = editor_.text().mid(static_cast<int>(start), static_cast<int>(caret - start));
  return UpperCase(Latin1(completion_.items[static_cast<std::size_t>(index)].label)) != UpperCase(typed);
}

bool EditorAssist::completionKey(const QKeyEvent& key) {
  if (editor_.isListActive()) {
    if (IsListMoveKey(key.key())) chosenWithArrows_ = true;
    if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && !enterChoosesItem()) {
      editor_.SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
    }
    // The list follows what is left of the word once the editor has deleted.
    if (key.key() == Qt::Key_Backspace) QTimer::singleShot(0, this, &EditorAssist::refilterCompletion);
    return false;
  }
  if (places_.empty()) return false;
  if (key.key() == Qt::Key_Tab && key.modifiers() == Qt::NoModifier) {
    selectNextPlace();
    return true;
  }
  if (key.key() == Qt::Key_Escape) endPlaces();
  return false;
}

// After a Backspace in the open list (which closes the editor's own list): open again for what
// is left of the word.
void EditorAssist::refilterCompletion() {
  const long caret = editor_.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  const long wordStart = editor_.SendScintilla(QsciScintilla::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(caret), 1L);
  if (caret == wordStart) {
    editor_.SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
    return;
  }
  complete();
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
      const auto parameter = static_cast<std::size_t>(help->activeParameter);
      if (parameter < form.parameters.size()) {
        highlightStart = tip.size() + form.parameters[parameter].labelStart;
        highlightEnd = tip.size() + form.parameters[parameter].labelEnd;
      }
    }
    tip += form.label;
  }
  const long caret = editor_.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  editor_.SendScintilla(QsciScintilla::SCI_CALLTIPSHOW, static_cast<unsigned long>(caret), tip.c_str());
  editor_.SendScintilla(QsciScintilla::SCI_CALLTIPSETHLT, static_cast<unsigned long>(highlightStart),
                        static_cast<long>(highlightEnd));
  callTip_ = Latin1(tip);
  return true;
}

bool EditorAssist::callTipShown() const { return editor_.SendScintilla(QsciScintilla::SCI_CALLTIPACTIVE) != 0; }

void EditorAssist::charAdded(int character) {
  // The list shows what the word typed so far may become; another character ends the word.
  if (editor_.isListActive()) {
    if (IsWordCharacter(character)) {
      complete();
      return;
    }
    editor_.SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
  }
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
  if (caret - wordStart >= kAutoCompletionThreshold) complete();
}

bool EditorAssist::goToDefinition(std::optional<assist::Position> position) {
  const std::vector<std::uint8_t> bytes = editor_.programBytes();
  text_.assign(bytes.begin(), bytes.end());
  const std::vector<assist::Range> ranges = assist::Definition(document(), position.value_or(caretPosition()));
  if (ranges.empty()) return false;
  const assist::Range& target = ranges.front();
  editor_.SendScintilla(QsciScintilla::SCI_SETSEL, static_cast<unsigned long>(bytePositionOf(target.start)),
                        bytePositionOf(target.end));
  editor_.ensureLineVisible(target.start.line);
  return true;
}

bool EditorAssist::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &editor_ && event->type() == QEvent::KeyPress) {
    if (completionKey(*static_cast<QKeyEvent*>(event))) return true;
  }
  if (watched == editor_.viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)) {
      const QPoint at = mouse->position().toPoint();
      const long position = editor_.SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINTCLOSE,
                                                  static_cast<unsigned long>(at.x()), static_cast<long>(at.y()));
      if (position >= 0 && goToDefinition(positionOf(position))) return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zepbc::ide
