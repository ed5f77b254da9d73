// Printing to a PDF file: page range, copies with and without collate, abort.

#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QMenuBar>
#include <QToolBar>
#include <QTimer>

#include <cmath>
#include <set>

#include "ide/find_dialog.h"
#include "ide/print_controller.h"
#include "support/ide_fixture.h"

namespace zepbc::ide::testing {
namespace {

// Pages of a PDF file written by Qt.
int PdfPageCount(const QString& file) {
  QFile pdf(file);
  if (!pdf.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = pdf.readAll();
  return static_cast<int>(QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page[^s]")));
}

// The colours a PDF written by Qt fills its text with, as 0xRRGGBB: every content stream is
// inflated and the fill colour in force at each text-showing operator is noted.
std::set<unsigned> PdfTextColours(const QString& file) {
  QFile pdf(file);
  if (!pdf.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = pdf.readAll();
  std::set<unsigned> colours;
  static const QRegularExpression operators(R"(([0-9.]+) ([0-9.]+) ([0-9.]+) scn|T[jJ]\b)");
  for (qsizetype at = bytes.indexOf("stream\n"); at >= 0; at = bytes.indexOf("stream\n", at + 1)) {
    const qsizetype start = at + 7;
    const qsizetype end = bytes.indexOf("endstream", start);
    if (end < 0) break;
    // qUncompress wants the inflated size ahead of the zlib data; an upper bound will do.
    const QByteArray sized = QByteArray::fromHex("00100000") + bytes.mid(start, end - start);
    const QString content = QString::fromLatin1(qUncompress(sized));
    unsigned fill = 0;
    for (const QRegularExpressionMatch& match : operators.globalMatch(content)) {
      if (match.captured(1).isEmpty()) {
        colours.insert(fill);
        continue;
      }
      fill = 0;
      for (int channel = 1; channel <= 3; ++channel) {
        fill = fill << 8 | static_cast<unsigned>(std::lround(match.captured(channel).toDouble() * 255));
      }
    }
  }
  return colours;
}

// A Scintilla colour (0xBBGGRR) as 0xRRGGBB.
unsigned FromScintillaColour(long colour) {
  const auto bgr = static_cast<unsigned>(colour);
  return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

class PrintTest : public IdeTest {
 protected:
  void SetUp() override {
    IdeTest::SetUp();
    // Five pages on A4 with the margins: one numbered line per page line.
    QByteArray text;
    for (int line = 1; line <= linesForPages(5); ++line) text += "PRINT " + QByteArray::number(line) + "\r\n";
    setText(text);
    ASSERT_EQ(printAll(), 5);
  }

  int linesForPages(int pages) {
    if (linesPerPage_ == 0) {
      // Find out how many lines one page holds with this font.
      QByteArray probe;
      for (int line = 1; line <= 400; ++line) probe += "L\r\n";
      setText(probe);
      const int pagesFor400 = printAll();
      linesPerPage_ = pagesFor400 > 1 ? 400 / pagesFor400 : 400;
      while (linesPerPage_ > 1 && pageCountFor(linesPerPage_ * pages) > pages) --linesPerPage_;
    }
    return linesPerPage_ * pages;
  }

  int pageCountFor(int lines) {
    QByteArray text;
    for (int line = 1; line <= lines; ++line) text += "L\r\n";
    setText(text);
    return printAll();
  }

  int printAll() { return print([](QPrinter&) {}).pages; }

  PrintOutcome print(std::function<void(QPrinter&)> choose) {
    const QString pdf = path("out.pdf");
    user.printOptions.push_back([pdf, choose](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      printer.setPageSize(QPageSize(QPageSize::A4));
      printer.setPrintRange(QPrinter::AllPages);
      printer.setCopyCount(1);
      printer.setCollateCopies(false);
      choose(printer);
      return true;
    });
    QFile::remove(pdf);
    const PrintOutcome outcome = window->printController().print(window->programPath());
    if (outcome.printed) {
      EXPECT_EQ(PdfPageCount(pdf), outcome.pages);
    }
    return outcome;
  }

  int linesPerPage_ = 0;
};

TEST_F(PrintTest, PageRangeTwoToThreeOfFivePagesPrintsTwoPages) {
  const PrintOutcome outcome = print([](QPrinter& printer) {
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
  });
  EXPECT_TRUE(outcome.printed);
  EXPECT_EQ(outcome.pages, 2);
  EXPECT_EQ(PdfPageCount(path("out.pdf")), 2);
  // The next print dialog is offered the same range.
  EXPECT_EQ(window->printController().printer().printRange(), QPrinter::PageRange);
  EXPECT_EQ(window->printController().printer().fromPage(), 2);
  EXPECT_EQ(window->printController().printer().toPage(), 3);
}

TEST_F(PrintTest, AFileThatCannotBeWrittenIsReported) {
  user.printOptions.push_back([this](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path("no-such-dir/out.pdf"));
    return true;
  });
  const PrintOutcome outcome = window->printController().print(QString());
  EXPECT_FALSE(outcome.printed);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "An error occured while trying to print.");
  EXPECT_EQ(user.messages[0].icon, QMessageBox::Critical);
  EXPECT_TRUE(window->centralWidget()->isEnabled());
}

TEST_F(PrintTest, CopiesArePassesWhenCollatedAndRepeatedPagesOtherwise) {
  const PrintOutcome collated = print([](QPrinter& printer) {
    printer.setCopyCount(2);
    printer.setCollateCopies(true);
  });
  EXPECT_EQ(collated.pages, 10);
  EXPECT_EQ(window->printController().printer().copyCount(), 1);  // 1 after a collated print

  const PrintOutcome repeated = print([](QPrinter& printer) {
    printer.setCopyCount(2);
    printer.setCollateCopies(false);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(4, 5);
  });
  EXPECT_EQ(repeated.pages, 4);
  EXPECT_EQ(window->printController().printer().copyCount(), 2);
}

TEST_F(PrintTest, SelectionPrintsOnlyTheSelectedText) {
  editor().setSelection(0, 0, 1, 0);
  settle();
  const PrintOutcome outcome = print([](QPrinter& printer) { printer.setPrintRange(QPrinter::Selection); });
  EXPECT_EQ(outcome.pages, 1);
}

TEST_F(PrintTest, CancelInTheAbortDialogStopsAndLeavesNoFile) {
  const QString before = editor().text();
  QTimer::singleShot(0, window.get(), [this] {
    auto* cancel = window->findChild<QPushButton*>("id2");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->parentWidget()->objectName(), "AbortDlg");
    EXPECT_FALSE(window->menuBar()->isEnabled());
    EXPECT_FALSE(window->findChild<QToolBar*>("id102")->isEnabled());
    // The editor draws the pages, so it stays enabled, but it takes no edits meanwhile.
    EXPECT_TRUE(editor().isEnabled());
    QTest::keyClicks(&editor(), "XYZ");
    QTest::keyClick(&editor(), Qt::Key_Delete);
    cancel->click();
  });
  const PrintOutcome outcome = print([](QPrinter&) {});
  EXPECT_TRUE(outcome.aborted);
  EXPECT_EQ(outcome.pages, 1);  // the click arrives after the first page
  EXPECT_FALSE(QFile::exists(path("out.pdf")));
  EXPECT_EQ(editor().text(), before);
  EXPECT_FALSE(editor().isModified());
  EXPECT_FALSE(editor().isReadOnly());
  EXPECT_TRUE(window->menuBar()->isEnabled());
  EXPECT_TRUE(window->findChild<QToolBar*>("id102")->isEnabled());
}

// The pages carry the colours the editor shows (its syntax colours on white), never the pale
// ones of a disabled editor.
TEST_F(PrintTest, PagesArePrintedInTheEditorsOwnColours) {
  setText("REM colours\r\nPRINT \"TEXT\", 12\r\nA = B\r\n");
  std::set<unsigned> shown;
  for (int style = 0; style <= QsciScintillaBase::STYLE_LINENUMBER; ++style) {
    shown.insert(FromScintillaColour(editor().SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style)));
  }
  const unsigned disabled = editor().palette().color(QPalette::Disabled, QPalette::Text).rgb() & 0xFFFFFF;
  ASSERT_EQ(shown.count(disabled), 0u);

  ASSERT_TRUE(print([](QPrinter&) {}).printed);
  const std::set<unsigned> printed = PdfTextColours(path("out.pdf"));
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.count(disabled), 0u);
  for (unsigned colour : printed) EXPECT_EQ(shown.count(colour), 1u) << std::hex << colour;
  EXPECT_GE(printed.size(), 3u);  // a comment, a keyword, a string: not all in one colour
}

// The find dialog is a window of its own and stays usable, but it finds nothing while the
// text is printed.
TEST_F(PrintTest, FindNextWaitsUntilPrintingEnds) {
  window->runCommand(CommandId::Find);
  ASSERT_NE(window->findDialog(), nullptr);
  window->findDialog()->findChild<QLineEdit*>("id1152")->setText("PRINT");
  editor().setCursorPosition(0, 0);
  settle();
  QTimer::singleShot(0, window.get(), [this] {
    window->findDialog()->findChild<QPushButton*>("id1")->click();
    window->findChild<QDialog*>("AbortDlg")->findChild<QPushButton*>("id2")->click();
  });
  const PrintOutcome outcome = print([](QPrinter&) {});
  EXPECT_TRUE(outcome.aborted);
  EXPECT_EQ(editor().selectionStartPosition(), 0);
  EXPECT_EQ(editor().selectionEndPosition(), 0);
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(PrintTest, CancelledPrintDialogPrintsNothing) {
  user.printOptions.push_back([](QPrinter&) { return false; });
  EXPECT_EQ(window->printController().print(QString()).pages, 0);
}

TEST(PrintMarginsTest, MarginsOnlyOnPagesLargeEnough) {
  const PrintMargins a4 = MarginsForPage(11906, 16838);
  EXPECT_EQ(a4.left, 1080);
  EXPECT_EQ(a4.right, 1080);
  EXPECT_EQ(a4.top, 1440);
  EXPECT_EQ(a4.bottom, 1440);
  const PrintMargins tiny = MarginsForPage(3600, 4320);  // exactly 2.5 by 3 inches: none
  EXPECT_EQ(tiny.left + tiny.right + tiny.top + tiny.bottom, 0);
}

}  // namespace
}  // namespace zepbc::ide::testing
