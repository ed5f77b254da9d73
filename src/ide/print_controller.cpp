#include "ide/print_controller.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

#include "ide/app_info.h"
#include "ide/frame_disabler.h"
#include "ide/source_editor.h"
#include "ide/user_interaction.h"

namespace zepbc::ide {

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kNarrowestPageWithSideMargins = 3600;   // 2.5 inches
constexpr int kShortestPageWithTopMargins = 4320;     // 3 inches
constexpr int kSideMargin = 1080;                     // 0.75 inch
constexpr int kTopMargin = 1440;                      // 1 inch
constexpr int kLastPage = 65535;

// The modeless "Print document" dialog; any of its commands asks to abort.
class AbortDialog : public QDialog {
 public:
  // The flag is held by reference, so it must outlive the dialog; print() declares it first for
  // that reason.
  AbortDialog(const QString& documentName, QWidget* owner, bool& abortFlag) : QDialog(owner) {
    setObjectName("AbortDlg");
    setWindowTitle("Print document");
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(documentName, this);
    name->setObjectName("id9100");
    for (QLabel* line : {new QLabel("Sending", this), name, new QLabel("to print spooler.", this)}) {
      line->setAlignment(Qt::AlignCenter);
      layout->addWidget(line);
    }
    auto* cancel = new QPushButton("Cancel", this);
    // reject() finds the button by this name, so the two must change together. Going through the
    // button makes Escape and the close box set the flag without hiding the dialog.
    cancel->setObjectName("id2");
    layout->addWidget(cancel, 0, Qt::AlignCenter);
    cancel->setFocus();
    connect(cancel, &QPushButton::clicked, this, [&abortFlag] { abortFlag = true; });
  }
  // Closing it is a command as well; the dialog stays until printing ends.
  void reject() override { findChild<QPushButton*>("id2")->click(); }
};

int TwipsToPixels(int twips, int dotsPerInch) {
  // The product is formed in 64 bits so that it cannot overflow an int. For example, 1080 twips at
  // 600 dots per inch is 1080 * 600 / 1440 = 450 pixels.
  return static_cast<int>(static_cast<long long>(twips) * dotsPerInch / kTwipsPerInch);
}

}  // namespace

// Width and height are judged separately, and a page exactly at a limit gets no margin. A page of
// 12240 by 15840 twips (8.5 by 11 inches) gets 1080 at the sides and 1440 at top and bottom; one
// 3600 wide gets 0 at the sides.
PrintMargins MarginsForPage(int pageWidthTwips, int pageHeightTwips) {
  PrintMargins margins;
  if (pageWidthTwips > kNarrowestPageWithSideMargins) margins.left = margins.right = kSideMargin;
  if (pageHeightTwips > kShortestPageWithTopMargins) margins.top = margins.bottom = kTopMargin;
  return margins;
}

PrintController::PrintController(SourceEditor& editor, UserInteraction& user, QWidget& frame)
    : editor_(editor), user_(user), frame_(frame) {}

// Made at the first print: a printer object asks the print system for its printers, which a
// start of the IDE need not wait for.
QPrinter& PrintController::printer() {
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>();
    printer_->setFromTo(0, 0);
    printer_->setCopyCount(1);
  }
  return *printer_;
}

PrintController::~PrintController() = default;

PrintOutcome PrintController::print(const QString& programPath) {
  PrintOutcome outcome;
  if (!user_.choosePrintOptions(printer(), &frame_)) return outcome;

  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString title = QFileInfo(programPath).fileName();
  const QString documentName = title.isEmpty() ? programPath : title;
  printer().setDocName(documentName);
  printer().setFullPage(true);
  // Copies are made here, as the rules for collating say, never again by the device.
  const int copies = std::max(printer().copyCount(), 1);
  const bool collate = printer().collateCopies();
  printer().setCopyCount(1);

  QPainter painter;
  if (!painter.begin(&printer())) {
    QApplication::restoreOverrideCursor();
    printer().setCopyCount(copies);
    user_.showMessage({&frame_, QMessageBox::Critical, QString::fromLatin1(kApplicationTitle),
                       "An error occured while trying to print.", QMessageBox::Ok});
    return outcome;
  }

  running_ = true;
  bool aborted = false;
  AbortDialog abortDialog(documentName, &frame_, aborted);
  abortDialog.show();
  // The editor prints itself, so it stays enabled (in its normal colours) but takes no edits;
  // the range is fixed now, before the user can move the selection.
  const TextRange range = printedRange();
  std::optional<FrameDisabler> disabled(std::in_place, frame_, &editor_);
  const bool wasReadOnly = editor_.isReadOnly();
  editor_.setReadOnly(true);
  QApplication::restoreOverrideCursor();

  const int passes = collate ? copies : 1;
  const int copiesPerPage = collate ? 1 : copies;
  bool pageStarted = false;
  for (int pass = 0; pass < passes && !aborted; ++pass) {
    outcome.pages += printPass(painter, range, aborted, copiesPerPage, pageStarted);
  }

  if (aborted) printer().abort();
  painter.end();
  if (aborted && !printer().outputFileName().isEmpty()) QFile::remove(printer().outputFileName());
  editor_.setReadOnly(wasReadOnly);
  disabled.reset();
  abortDialog.hide();
  printer().setCopyCount(collate ? 1 : copies);
  running_ = false;
  outcome.aborted = aborted;
  outcome.printed = !aborted;
  return outcome;
}

// The whole text, or the selection when only the selection is printed.
PrintController::TextRange PrintController::printedRange() const {
  if (printer_ && printer_->printRange() == QPrinter::Selection) {
    return {editor_.selectionStartPosition(), editor_.selectionEndPosition()};
  }
  return {0, editor_.textLength()};
}

// One pass over the range: every page of the page range, each `copiesPerPage` times.
int PrintController::printPass(QPainter& painter, TextRange range, bool& aborted, int copiesPerPage,
                               bool& pageStarted) {
  QPrinter& printer = this->printer();
  const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
  const int dpiX = printer.logicalDpiX();
  const int dpiY = printer.logicalDpiY();
  const PrintMargins margins = MarginsForPage(paper.width() * kTwipsPerInch / dpiX,
                                              paper.height() * kTwipsPerInch / dpiY);
  const QRect area(QPoint(TwipsToPixels(margins.left, dpiX), TwipsToPixels(margins.top, dpiY)),
                   QPoint(paper.width() - TwipsToPixels(margins.right, dpiX) - 1,
                          paper.height() - TwipsToPixels(margins.bottom, dpiY) - 1));

  long position = range.start;
  const long end = range.end;
  const bool pageRange = printer.printRange() == QPrinter::PageRange;
  const int firstPage = pageRange ? printer.fromPage() : 1;
  const int lastPage = pageRange ? printer.toPage() : kLastPage;

  int printed = 0;
  for (int page = 1; !aborted; ++page) {
    const long next = editor_.SendScintilla(QsciScintillaBase::SCI_FORMATRANGE, 0UL, &painter,
                                            area, position, end);
    if (page >= firstPage) {
      for (int copy = 0; copy < copiesPerPage && !aborted; ++copy) {
        if (pageStarted) printer.newPage();
        pageStarted = true;
        editor_.SendScintilla(QsciScintillaBase::SCI_FORMATRANGE, 1UL, &painter, area, position, end);
        ++printed;
        // Between pages the window repaints and the abort dialog takes its clicks.
        QApplication::processEvents();
      }
    }
    if (page >= lastPage || next >= end || next <= position) break;
    position = next;
  }
  return printed;
}

}  // namespace zepbc::ide
