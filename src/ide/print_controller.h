#pragma once

// File > Print: the print dialog with the choices of the last print, then the program text
// page by page through the editor's own formatter, with the side and top margins, the page
// range, and copies either collated (whole passes) or page by page. An abort dialog lets the
// user stop; an aborted print to a file leaves no file behind.

#include <QObject>

#include <memory>

class QPainter;
class QPrinter;
class QWidget;

namespace zepbc::ide {

class SourceEditor;
class UserInteraction;

struct PrintOutcome {
  bool printed = false;  // the document was finished
  bool aborted = false;
  int pages = 0;         // pages started on the printer, copies included
};

class PrintController : public QObject {
  Q_OBJECT

 public:
  PrintController(SourceEditor& editor, UserInteraction& user, QWidget& frame);
  ~PrintController() override;

  // Runs the Print command for the program at `programPath` (empty while untitled).
  PrintOutcome print(const QString& programPath);

  // Kept between prints (printer, range, copies), made when first needed.
  QPrinter& printer();
  bool isRunning() const { return running_; }

 private:
  struct TextRange {
    long start = 0;
    long end = 0;
  };
  TextRange printedRange() const;
  int printPass(QPainter& painter, TextRange range, bool& aborted, int copiesPerPage, bool& pageStarted);

  SourceEditor& editor_;
  UserInteraction& user_;
  QWidget& frame_;
  std::unique_ptr<QPrinter> printer_;  // kept between prints: printer, range, copies
  bool running_ = false;
};

// Margins of the print rectangle in twips, for a page of the given size in twips.
struct PrintMargins {
  int left = 0, top = 0, right = 0, bottom = 0;
};
PrintMargins MarginsForPage(int pageWidthTwips, int pageHeightTwips);

}  // namespace zepbc::ide
