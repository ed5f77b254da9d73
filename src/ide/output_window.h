#pragma once

// The floating output window inside the client area: a caption "Output Window" with a close
// box (which only hides it), a sizing grip, and an editor that shows the error listing.
// Double-clicking a listing line asks for the source line it names.

#include <QFrame>

#include <Qsci/qsciscintilla.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QLabel;

namespace zepbc::ide {

// The source line a listing line names ("Line %4d : message"), if any.
std::optional<int> ListedSourceLine(QByteArrayView listingLine);
// Every source line the listing names, in listing order.
std::vector<int> ListedSourceLines(std::span<const std::uint8_t> listing);

class OutputWindow : public QFrame {
  Q_OBJECT

 public:
  explicit OutputWindow(QWidget* parent);

  // Replaces the editor's text with the listing (its bytes as 8-bit characters).
  void showListing(std::span<const std::uint8_t> listing);
  QsciScintilla* editor() const { return editor_; }
  QByteArray listingLine(int zeroBasedLine) const;

 signals:
  void sourceLineRequested(int line);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* titleBar_ = nullptr;
  QsciScintilla* editor_ = nullptr;
  QPoint dragOffset_;
  bool dragging_ = false;
};

}  // namespace zepbc::ide
