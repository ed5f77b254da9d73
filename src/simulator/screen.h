#pragma once

// The terminal's text screen: a grid of characters and a cursor (1-based row and column, as
// LOCATE, CURSOR_X and CURSOR_Y count them).

#include <string>
#include <string_view>
#include <vector>

#include "language/target_terminal.h"

namespace zepbc::simulator {

struct ScreenSize {
  int columns = 20;
  int rows = 8;
  bool operator==(const ScreenSize&) const = default;
};

// The text screen of each model. The real sizes are not in the object program; these are the
// simulator's assumptions, and every caller may set another size.
struct ModelScreenRow {
  language::TargetTerminal model;
  ScreenSize size;
};
inline constexpr ModelScreenRow kModelScreens[] = {
    {language::TargetTerminal::kAlder, {16, 8}},
    {language::TargetTerminal::kBirch, {20, 8}},
    {language::TargetTerminal::kCedar, {26, 16}},
};
// A model added to the model table without its screen fails the build.
constexpr bool EveryModelHasAScreen() {
  for (const language::TerminalModel& model : language::kTerminalModels) {
    bool found = false;
    for (const ModelScreenRow& row : kModelScreens) found = found || row.model == model.code;
    if (!found) return false;
  }
  return true;
}
static_assert(EveryModelHasAScreen());

ScreenSize ScreenOf(language::TargetTerminal model);

// Screens larger than this are refused: the grid is held whole.
inline constexpr int kMaxScreenSide = 200;

class Screen {
 public:
  explicit Screen(ScreenSize size = {});

  void Clear();
  // Moves the cursor; positions outside the screen are clamped to it.
  void Locate(int row, int column);
  // Writes text at the cursor: CR goes to column 1, LF to the next row, and every other byte
  // takes one cell, wrapping at the row's end. Below the last row the screen scrolls up.
  void Write(std::string_view text);

  ScreenSize size() const { return size_; }
  int row() const { return row_; }
  int column() const { return column_; }
  // Row `row` (1-based) as text, trailing blanks removed.
  std::string RowText(int row) const;
  // Every row, one per line, trailing blanks removed.
  std::string Text() const;

 private:
  void NextRow();

  ScreenSize size_;
  std::vector<std::string> cells_;  // one string of `columns` bytes per row
  int row_ = 1;
  int column_ = 1;
};

}  // namespace zepbc::simulator
