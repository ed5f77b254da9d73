/*
 * Reads source line numbers out of an error listing and shows that listing in a dock window whose
 * entries lead back to the program. ListedSourceLine alone decides what counts as an entry, for
 * the double-click, the stepping and the searches alike. The window keeps no copy of the listing,
 * so lines are read back from the editor when needed. The double-click and the stepping share
 * currentEntry_, which a new listing resets.
 */
#include "ide/output_window.h"

#include <QStyle>

#include <algorithm>

namespace zepbc::ide {

// In "Line   12 : message" the part between the prefix and the first colon trims to "12", giving
// 12. A missing prefix or colon, text that is no number, or a number below 1 gives nullopt, so
// other text may stand in a listing.
std::optional<int> ListedSourceLine(QByteArrayView listingLine) {
  constexpr QByteArrayView kPrefix = "Line ";
  if (!listingLine.startsWith(kPrefix)) return std::nullopt;
  const QByteArrayView rest = listingLine.sliced(kPrefix.size());
  const qsizetype colon = rest.indexOf(':');
  if (colon < 0) return std::nullopt;
  bool ok = false;
  const int line = rest.first(colon).trimmed().toInt(&ok);
  if (!ok || line < 1) return std::nullopt;
  return line;
}

std::vector<int> ListedSourceLines(std::span<const std::uint8_t> listing) {
  std::vector<int> lines;
  const QByteArrayView all(listing.data(), static_cast<qsizetype>(listing.size()));
  qsizetype start = 0;
  while (start < all.size()) {
    qsizetype end = all.indexOf('\n', start);
    if (end < 0) end = all.size();
    if (auto line = ListedSourceLine(all.sliced(start, end - start))) lines.push_back(*line);
    start = end + 1;
  }
  return lines;
}

namespace {

// Room beside the text: the editor's frame and a caret's width, so no horizontal scrolling is
// needed to read a line.
constexpr int kTextSlack = 8;
// Where the window floats first, inside the frame's client area, and its height there.
constexpr QPoint kFloatingOffset{380, 0};
constexpr int kFloatingHeight = 400;

}  // namespace

OutputWindow::OutputWindow(QWidget* parent) : QDockWidget("Output Window", parent) {
  setObjectName("Output");
  setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
  setAllowedAreas(Qt::BottomDockWidgetArea);

  editor_ = new QsciScintilla(this);
  editor_->setObjectName("OutputEditor");
  // One byte is one character here, which lets listingLine turn the text back into bytes as
  // Latin-1.
  editor_->setUtf8(false);
  QFont courier("Courier");
  courier.setStyleHint(QFont::TypeWriter);
  editor_->setFont(courier);
  editor_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  editor_->setMarginWidth(1, 0);  // a listing needs no symbol margin
  // Remembering the clicked line makes the next step through the errors start from it.
  connect(editor_, &QsciScintillaBase::SCN_DOUBLECLICK, this, [this](int, int line, int) {
    if (auto sourceLine = ListedSourceLine(listingLine(line))) {
      currentEntry_ = line;
      emit sourceLineRequested(*sourceLine);
    }
  });
  setWidget(editor_);

  // Floating gives the window its place over the parent and its height anew each time; docking
  // leaves the geometry to the frame.
  connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) {
    if (!floating) return;
    if (const QWidget* frame = parentWidget()) {
      move(frame->mapToGlobal(QPoint(0, 0)) + kFloatingOffset);
      resize(std::max(width(), widthForListing()), kFloatingHeight);
    }
    widenToListing();
  });
  hide();
}

void OutputWindow::showListing(std::span<const std::uint8_t> listing) {
  editor_->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
  editor_->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(listing.size()),
                         reinterpret_cast<const char*>(listing.data()));
  // Without this, an undo in the editor could take the listing away again.
  editor_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
  editor_->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0L);
  // The old index belongs to the replaced text.
  currentEntry_ = -1;
  widenToListing();
}

// Entries go in at the end, so existing line indexes stay valid and currentEntry_ is kept.
void OutputWindow::appendListing(std::span<const std::uint8_t> entries) {
  editor_->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(entries.size()),
                         reinterpret_cast<const char*>(entries.data()));
  editor_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
  editor_->ensureLineVisible(editor_->lines() - 1);
  widenToListing();
}

bool OutputWindow::namesSourceLines() const {
  for (int line = 0; line < editor_->lines(); ++line) {
    if (ListedSourceLine(listingLine(line))) return true;
  }
  return false;
}

bool OutputWindow::selectListedError(ListingStep step) {
  const int direction = step == ListingStep::Next ? 1 : -1;
  const int lines = editor_->lines();
  // With no entry yet, Previous starts one past the end and Next at -1, so the first step lands on
  // the last or first line. In a 5-line listing Previous begins at 5 and tests 4 first. When
  // nothing is found, currentEntry_ and the selection stay as they were.
  int line = currentEntry_ < 0 && step == ListingStep::Previous ? lines : currentEntry_;
  for (line += direction; line >= 0 && line < lines; line += direction) {
    if (const std::optional<int> sourceLine = ListedSourceLine(listingLine(line))) {
      selectEntry(line);
      emit sourceLineRequested(*sourceLine);
      return true;
    }
  }
  return false;
}

// Marks the entry gone to, as a selection of its whole line.
void OutputWindow::selectEntry(int zeroBasedLine) {
  currentEntry_ = zeroBasedLine;
  const long start = editor_->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                            static_cast<unsigned long>(zeroBasedLine));
  // The end position excludes the newline, so the selection stays on one line.
  const long end = editor_->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION,
                                          static_cast<unsigned long>(zeroBasedLine));
  editor_->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start), end);
  editor_->ensureLineVisible(zeroBasedLine);
}

QByteArray OutputWindow::listingLine(int zeroBasedLine) const {
  return editor_->text(zeroBasedLine).toLatin1();
}

int OutputWindow::widthForListing() const {
  long widest = 0;
  for (int line = 0; line < editor_->lines(); ++line) {
    // Line ends are cut off first, so that they add nothing to the measured width.
    QByteArray text = listingLine(line);
    while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
    widest = std::max(widest, editor_->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                                     static_cast<unsigned long>(QsciScintillaBase::STYLE_DEFAULT),
                                                     text.constData()));
  }
  int margins = 0;
  for (int margin = 0; margin < editor_->margins(); ++margin) margins += editor_->marginWidth(margin);
  margins += static_cast<int>(editor_->SendScintilla(QsciScintillaBase::SCI_GETMARGINLEFT) +
                              editor_->SendScintilla(QsciScintillaBase::SCI_GETMARGINRIGHT));
  const int scrollBar = editor_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The dock's own border is the difference between window and editor widths, never taken below 0:
  // 410 against 400 gives 10, plus the editor's frame on both sides.
  const int frames = std::max(width() - editor_->width(), 0) + 2 * editor_->frameWidth();
  return static_cast<int>(widest) + margins + scrollBar + frames + kTextSlack;
}

// Only ever grows the window, and keeps its height.
void OutputWindow::widenToListing() {
  if (!isFloating()) return;
  const int needed = widthForListing();
  if (width() < needed) resize(needed, height());
}

}  // namespace zepbc::ide
