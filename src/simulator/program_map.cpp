/*
 * Turns the program's byte offsets and line records into tables once, in the constructor, so that
 * the lookups only check a range and index. Line starts come first, then the line of each element
 * is derived from them, and the source lines are filled in last.
 */
#include "simulator/program_map.h"

#include <algorithm>

namespace zepbc::simulator {

namespace {

// The index of the element that starts at `offset`, or nothing when no element does.
std::optional<std::size_t> ElementAt(const codegen::ObjectProgram& program, std::size_t offset) {
  // The end of the code is a valid start although no element lies there.
  if (offset == program.codeLength) return program.elements.size();
  // The binary search needs the elements in ascending order of offset.
  const auto found = std::lower_bound(program.elements.begin(), program.elements.end(), offset,
                                      [](const codegen::DecodedElement& e, std::size_t at) { return e.offset < at; });
  if (found == program.elements.end() || found->offset != offset) return std::nullopt;
  return static_cast<std::size_t>(found - program.elements.begin());
}

}  // namespace

ProgramMap::ProgramMap(const codegen::ObjectProgram& program) : lastLine_(std::max(1, program.lastParsingLine)) {
  const auto lines = static_cast<std::size_t>(lastLine_);
  lineStart_.assign(lines + 1, std::nullopt);
  lineStart_[1] = ElementAt(program, 0);
  for (std::size_t line = 2; line <= lines && line < program.lineStarts.size(); ++line) {
    if (program.lineStarts[line] != 0) lineStart_[line] = ElementAt(program, program.lineStarts[line]);
  }
  for (const codegen::ThenPartLine& thenPart : program.thenParts) {
    if (thenPart.line >= 1 && static_cast<std::size_t>(thenPart.line) <= lines) {
      // Replaces a start the loop above may have set for the same line.
      lineStart_[static_cast<std::size_t>(thenPart.line)] = ElementAt(program, thenPart.offset);
    }
  }

  // Lines in the order of their starts; every element belongs to the last line started at or
  // before it.
  std::vector<std::pair<std::size_t, int>> starts;
  for (std::size_t line = 1; line <= lines; ++line) {
    if (lineStart_[line]) starts.emplace_back(*lineStart_[line], static_cast<int>(line));
  }
  // Sorted by element, then by line. When several lines start at the same element, the loop below
  // passes through them all and the highest line gets it.
  std::stable_sort(starts.begin(), starts.end());
  lineOfElement_.assign(program.elements.size(), 1);
  std::size_t next = 0;
  int current = 1;
  for (std::size_t element = 0; element < program.elements.size(); ++element) {
    while (next < starts.size() && starts[next].first <= element) current = starts[next++].second;
    lineOfElement_[element] = current;
  }

  sourceLine_.assign(lines + 1, 0);
  int lastRecorded = 0;
  for (std::size_t line = 1; line <= lines; ++line) {
    const int recorded = line < program.sourceLines.size() ? program.sourceLines[line] : 0;
    sourceLine_[line] = recorded;
    if (recorded != 0) lastRecorded = recorded;
  }
  int following = 0;
  // Goes backwards so that a gap takes the record after it. Records 10, 0, 20, 0 become 10, 20,
  // 20, 21: the last has none after it and gets lastRecorded + 1.
  for (std::size_t line = lines; line >= 1; --line) {
    if (sourceLine_[line] != 0) {
      following = sourceLine_[line];
    } else {
      sourceLine_[line] = following != 0 ? following : lastRecorded + 1;
    }
  }
}

std::optional<std::size_t> ProgramMap::LineStart(int line) const {
  if (line < 1 || line > lastLine_) return std::nullopt;
  return lineStart_[static_cast<std::size_t>(line)];
}

int ProgramMap::ParsingLineOf(std::size_t element) const {
  // The position past the last element counts as the last line, so running off the end still has a
  // line to report.
  if (element < lineOfElement_.size()) return lineOfElement_[element];
  return lastLine_;
}

int ProgramMap::SourceLineOf(int parsingLine) const {
  if (parsingLine < 1 || parsingLine > lastLine_) return 0;
  return sourceLine_[static_cast<std::size_t>(parsingLine)];
}

}  // namespace zepbc::simulator
