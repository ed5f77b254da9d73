/*
 * Keeps the character grid and moves the cursor through it as text is written. Write handles the
 * characters and leaves line changes and scrolling to NextRow.
 */
#include "simulator/screen.h"

#include <algorithm>

namespace zepbc::simulator {

ScreenSize ScreenOf(language::TargetTerminal model) {
  for (const ModelScreenRow& row : kModelScreens) {
    if (row.model == model) return row.size;
  }
  return ScreenSize{};
}

Screen::Screen(ScreenSize size)
    : size_{std::clamp(size.columns, 1, kMaxScreenSide), std::clamp(size.rows, 1, kMaxScreenSide)} {
  Clear();
}

void Screen::Clear() {
  cells_.assign(static_cast<std::size_t>(size_.rows), std::string(static_cast<std::size_t>(size_.columns), ' '));
  row_ = 1;
  column_ = 1;
}

void Screen::Locate(int row, int column) {
  row_ = std::clamp(row, 1, size_.rows);
  column_ = std::clamp(column, 1, size_.columns);
}

void Screen::NextRow() {
  column_ = 1;
  if (row_ < size_.rows) {
    ++row_;
    return;
  }
  // Dropping the top row and adding a blank one scrolls the text; row_ stays on the last row.
  cells_.erase(cells_.begin());
  cells_.emplace_back(static_cast<std::size_t>(size_.columns), ' ');
}

void Screen::Write(std::string_view text) {
  for (const char c : text) {
    if (c == '\r') {
      column_ = 1;
    } else if (c == '\n') {
      NextRow();
    } else {
      // The wrap waits for the next character. On 20 columns, 20 characters leave column_ at 21,
      // and a CR LF then moves down one row, not two.
      if (column_ > size_.columns) NextRow();
      cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] = c;
      ++column_;
    }
  }
}

std::string Screen::RowText(int row) const {
  if (row < 1 || row > size_.rows) return {};
  std::string text = cells_[static_cast<std::size_t>(row - 1)];
  // For a blank row the search gives npos, and npos + 1 is 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string Screen::Text() const {
  std::string text;
  for (int row = 1; row <= size_.rows; ++row) text += RowText(row) + '\n';
  return text;
}

}  // namespace zepbc::simulator
