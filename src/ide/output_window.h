#pragma once

// The output window: a caption "Output Window" with a close box (which only hides it) and an
// editor that shows the error listing. It docks at the bottom of the frame, where it takes
// the frame's whole width, or floats, at least as wide as the listing's longest line.
// Double-clicking a listing line asks for the source line it names.

#include <QDockWidget>

#include <Qsci/qsciscintilla.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zepbc::ide {

// The source line a listing line names ("Line %4d : message"), if any.
std::optional<int> ListedSourceLine(QByteArrayView listingLine);
// Every source line the listing names, in listing order.
std::vector<int> ListedSourceLines(std::span<const std::uint8_t> listing);

enum class ListingStep { Next, Previous };

class OutputWindow : public QDockWidget {
  Q_OBJECT

 public:
  explicit OutputWindow(QWidget* parent);

  // Replaces the editor's text with the listing (its bytes as 8-bit characters).
  void showListing(std::span<const std::uint8_t> listing);
  // Adds entries after what the window holds (the simulator's stops and runtime errors).
  void appendListing(std::span<const std::uint8_t> entries);
  QsciScintilla* editor() const { return editor_; }
  QByteArray listingLine(int zeroBasedLine) const;
  // The window width that shows every line of the listing whole.
  int widthForListing() const;

  // Some listing line names a source line.
  bool namesSourceLines() const;
  // Selects the next or previous listing line that names a source line, from the one last
  // selected (by this or a double-click), and asks for that source line; false when there is
  // none in that direction.
  bool selectListedError(ListingStep step);

 signals:
  void sourceLineRequested(int line);

 private:
  // A floating window narrower than the listing grows to show it; the user's size stays
  // otherwise.
  void widenToListing();

  void selectEntry(int zeroBasedLine);

  QsciScintilla* editor_ = nullptr;
  int currentEntry_ = -1;  // the listing line last gone to, -1 before the first
};

}  // namespace zepbc::ide
