/*
 * Holds each breakpoint in held_ as a marker handle and a condition, and asks the editor for the
 * line whenever one is needed, so no line number is stored that an edit could make wrong. Clicks,
 * the margin menu and the dialog end in toggle or setCondition, which update marker and entry
 * together and then emit changed. Edits that change the line count, and moveTo, can bring two
 * breakpoints together, which dropDuplicates merges. Lines are 1-based here and 0-based in the
 * editor; the margin handlers, lineOf and showMarker convert.
 */
#include "ide/editor_breakpoints.h"

#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

#include "ide/source_editor.h"
#include "ide/user_interaction.h"

namespace zepbc::ide {

namespace {

// Marker numbers of their own, clear of the editor's error and execution markers.
constexpr int kBreakpointMarker = 20;
constexpr int kConditionalMarker = 21;
constexpr int kMarginWidth = 16;
constexpr int kSymbolSize = 12;
const QColor kBreakpointColour(0xe5, 0x14, 0x00);

// A red disc; a conditional breakpoint's has a white bar across it.
QPixmap BreakpointSymbol(bool conditional) {
  QPixmap pixmap(kSymbolSize, kSymbolSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kBreakpointColour);
  painter.drawEllipse(QRectF(0.5, 0.5, kSymbolSize - 1, kSymbolSize - 1));
  // With a size of 12 the bar covers x from 3 to 9 and y from 5 to 7, the middle of the disc.
  if (conditional) painter.fillRect(QRectF(3, kSymbolSize / 2.0 - 1, kSymbolSize - 6, 2), Qt::white);
  return pixmap;
}

}  // namespace

EditorBreakpoints::EditorBreakpoints(SourceEditor& editor, UserInteraction& user, QObject* parent)
    : QObject(parent), editor_(editor), user_(user) {
  editor_.setMarginType(kMargin, QsciScintilla::SymbolMargin);
  editor_.setMarginWidth(kMargin, kMarginWidth);
  // The mask limits this margin to bits 20 and 21, so error and execution marks do not appear in
  // it.
  editor_.setMarginMarkerMask(kMargin, (1 << kBreakpointMarker) | (1 << kConditionalMarker));
  editor_.setMarginSensitivity(kMargin, true);
  editor_.markerDefine(BreakpointSymbol(false), kBreakpointMarker);
  editor_.markerDefine(BreakpointSymbol(true), kConditionalMarker);
  // The editor's own menu stays in the text; the margin has this one.
  editor_.SendScintilla(QsciScintillaBase::SCI_USEPOPUP, QsciScintillaBase::SC_POPUP_TEXT);
  connect(&editor_, &QsciScintilla::marginClicked, this, [this](int margin, int line, Qt::KeyboardModifiers) {
    if (margin == kMargin) toggle(line + 1);
  });
  connect(&editor_, &QsciScintilla::marginRightClicked, this, [this](int margin, int line, Qt::KeyboardModifiers) {
    if (margin != kMargin) return;
    QMenu* menu = marginMenu(line + 1);
    // exec returns once the menu has closed and the chosen action has run, so the menu can be
    // deleted right after.
    menu->exec(QCursor::pos());
    delete menu;
  });
  // Deleting lines can bring two breakpoints onto one line.
  connect(&editor_, &QsciScintilla::linesChanged, this, [this] {
    // Merging comes before the signal, so a listener that calls breakpoints() gets one entry a
    // line.
    dropDuplicates();
    emit changed();
  });
}

// For a handle the editor no longer knows, markerLine gives -1 and this gives 0, which is no valid
// line.
int EditorBreakpoints::lineOf(const Held& held) const { return editor_.markerLine(held.handle) + 1; }

int EditorBreakpoints::indexAt(int line) const {
  for (std::size_t i = 0; i < held_.size(); ++i) {
    if (lineOf(held_[i]) == line) return static_cast<int>(i);
  }
  return -1;
}

// The marker number is fixed when a marker is added, so a new symbol means deleting the old marker
// and storing a new handle. The condition must be set before the call, as it picks the symbol. A
// new entry has handle -1 and nothing to delete.
void EditorBreakpoints::showMarker(Held& held, int line) {
  if (held.handle >= 0) editor_.markerDeleteHandle(held.handle);
  held.handle = editor_.markerAdd(line - 1, held.condition.isEmpty() ? kBreakpointMarker : kConditionalMarker);
}

void EditorBreakpoints::toggle(int line) {
  if (line < 1 || line > editor_.lines()) return;
  if (const int index = indexAt(line); index >= 0) {
    editor_.markerDeleteHandle(held_[static_cast<std::size_t>(index)].handle);
    held_.erase(held_.begin() + index);
  } else {
    Held held;
    showMarker(held, line);
    held_.push_back(held);
  }
  emit changed();
}

void EditorBreakpoints::toggleAtCaret() { toggle(editor_.caretPlace().line); }

void EditorBreakpoints::setCondition(int line, const QString& condition) {
  if (line < 1 || line > editor_.lines()) return;
  int index = indexAt(line);
  if (index < 0) {
    held_.push_back({});
    index = static_cast<int>(held_.size()) - 1;
  }
  // The reference is taken after push_back, which may move the entries in memory.
  Held& held = held_[static_cast<std::size_t>(index)];
  // A condition of blanks alone becomes empty, which makes the breakpoint a plain one.
  held.condition = condition.trimmed();
  showMarker(held, line);
  emit changed();
}

void EditorBreakpoints::editCondition(int line) {
  const int index = indexAt(line);
  QDialog dialog(editor_.window());
  dialog.setObjectName("BreakpointConditionDlg");
  dialog.setWindowTitle("Breakpoint Condition");
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QString("Stop at line %1 only when this holds (empty: always):").arg(line), &dialog));
  auto* field = new QLineEdit(index >= 0 ? held_[static_cast<std::size_t>(index)].condition : QString(), &dialog);
  field->setObjectName("condition");
  field->setPlaceholderText("I% > 10 AND A$ = \"X\"");
  layout->addWidget(field);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  // OK with an empty field still sets a plain breakpoint where there was none; Cancel changes
  // nothing.
  if (user_.execDialog(dialog) == QDialog::Accepted) setCondition(line, field->text());
}

void EditorBreakpoints::clear() {
  for (const Held& held : held_) editor_.markerDeleteHandle(held.handle);
  held_.clear();
  emit changed();
}

std::vector<EditorBreakpoint> EditorBreakpoints::breakpoints() const {
  std::vector<EditorBreakpoint> shown;
  for (const Held& held : held_) shown.push_back({lineOf(held), held.condition});
  // held_ is in the order of setting. moveTo matches its lines by this sorted order, so the two
  // must sort alike.
  std::ranges::sort(shown, {}, &EditorBreakpoint::line);
  return shown;
}

void EditorBreakpoints::moveTo(const std::vector<int>& lines) {
  std::vector<Held*> ordered;
  for (Held& held : held_) ordered.push_back(&held);
  // Sorted before a marker moves, since showMarker changes what lineOf returns. The pointers stay
  // valid because held_ keeps its size until dropDuplicates.
  std::ranges::stable_sort(ordered, {}, [this](const Held* held) { return lineOf(*held); });
  bool moved = false;
  for (std::size_t i = 0; i < ordered.size() && i < lines.size(); ++i) {
    // For breakpoints on 3 and 7 and lines {0, 9}, the first stays and the second goes to 9.
    if (lines[i] < 1 || lines[i] > editor_.lines() || lines[i] == lineOf(*ordered[i])) continue;
    showMarker(*ordered[i], lines[i]);
    moved = true;
  }
  if (!moved) return;
  dropDuplicates();
  emit changed();
}

// One breakpoint a line: of two that met, one with a condition is kept, else the first set.
void EditorBreakpoints::dropDuplicates() {
  for (std::size_t i = 0; i < held_.size(); ++i) {
    for (std::size_t j = i + 1; j < held_.size();) {
      if (lineOf(held_[j]) == lineOf(held_[i])) {
        if (held_[i].condition.isEmpty()) std::swap(held_[i].condition, held_[j].condition);
        // The entry kept may just have gained a condition, so its symbol is drawn again. lineOf is
        // evaluated before showMarker deletes the marker it depends on.
        if (held_[i].handle >= 0) showMarker(held_[i], lineOf(held_[i]));
        editor_.markerDeleteHandle(held_[j].handle);
        // The next entry slides into place j, so j advances only when nothing was erased.
        held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        ++j;
      }
    }
  }
}

QMenu* EditorBreakpoints::marginMenu(int line) {
  auto* menu = new QMenu(&editor_);
  menu->setObjectName("breakpointMenu");
  const bool set = indexAt(line) >= 0;
  QAction* toggleAction = menu->addAction(set ? "&Remove Breakpoint" : "&Add Breakpoint", this, [this, line] { toggle(line); });
  toggleAction->setObjectName("toggleBreakpoint");
  QAction* conditionAction =
      menu->addAction(set ? "Edit &Condition..." : "Add &Conditional Breakpoint...", this, [this, line] { editCondition(line); });
  conditionAction->setObjectName("editCondition");
  return menu;
}

}  // namespace zepbc::ide
