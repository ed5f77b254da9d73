// The language service on arbitrary bytes taken as the editor's buffer, for each target
// terminal, and asked at the start, the middle and the end of lines spread over it. Every range it answers
// must lie inside the buffer's lines, every signature's parameters inside its label.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assist/language_service.h"
#include "require.h"

namespace {

using zepbc::assist::Document;
using zepbc::assist::Position;
using zepbc::assist::Range;
using zepbc::fuzzing::Require;
using zepbc::language::TargetTerminal;

constexpr TargetTerminal kTargets[] = {TargetTerminal::kAlder, TargetTerminal::kBirch, TargetTerminal::kCedar};
// Lines asked per buffer, spread over it: each question runs pass 1 again, so that many
// keep the run fast enough to explore.
constexpr std::size_t kLinesAsked = 4;

// Line lengths as the service counts lines: CR LF, LF and CR each end one.
std::vector<std::int32_t> LineLengths(std::string_view text) {
  std::vector<std::int32_t> lengths{0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lengths.push_back(0);
    } else {
      ++lengths.back();
    }
  }
  return lengths;
}

bool Inside(const std::vector<std::int32_t>& lines, Position at) {
  return at.line >= 0 && static_cast<std::size_t>(at.line) < lines.size() && at.column >= 0 &&
         at.column <= lines[static_cast<std::size_t>(at.line)];
}

void RequireRange(const std::vector<std::int32_t>& lines, const Range& range) {
  Require(Inside(lines, range.start) && Inside(lines, range.end));
  Require(!(range.end < range.start));
}

void AskAt(const Document& document, const std::vector<std::int32_t>& lines, Position at) {
  const auto list = zepbc::assist::Complete(document, at);
  RequireRange(lines, list.replace);
  for (const auto& item : list.items) {
    Require(!item.label.empty() && !item.insertText.empty());
    if (item.isSnippet) {
      const auto plain = zepbc::assist::PlainInsertText(item.insertText);
      Require(plain.caret <= plain.text.size());
    }
  }
  if (const auto help = zepbc::assist::Signatures(document, at)) {
    Require(!help->signatures.empty());
    Require(help->activeSignature >= 0 && static_cast<std::size_t>(help->activeSignature) < help->signatures.size());
    for (const auto& form : help->signatures) {
      for (const auto& parameter : form.parameters) {
        Require(parameter.labelStart <= parameter.labelEnd && parameter.labelEnd <= form.label.size());
      }
    }
  }
  if (const auto hover = zepbc::assist::HoverAt(document, at)) {
    RequireRange(lines, hover->range);
    Require(!hover->text.empty());
  }
  for (const Range& range : zepbc::assist::Definition(document, at)) RequireRange(lines, range);
  for (const Range& range : zepbc::assist::References(document, at, true)) RequireRange(lines, range);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::int32_t> lines = LineLengths(text);
  for (const TargetTerminal target : kTargets) {
    const Document document{text, target};
    for (const auto& diagnostic : zepbc::assist::Diagnose(document)) {
      // The message may be empty: the compiler's own for `START` with an unknown word is.
      RequireRange(lines, diagnostic.range);
    }
    for (const auto& symbol : zepbc::assist::Symbols(document)) {
      RequireRange(lines, symbol.range);
      RequireRange(lines, symbol.selectionRange);
    }
    for (const auto& fold : zepbc::assist::FoldingRanges(document)) {
      Require(fold.startLine < fold.endLine && static_cast<std::size_t>(fold.endLine) < lines.size());
    }
  }
  const std::size_t step = lines.size() / kLinesAsked + 1;
  for (std::size_t line = 0; line < lines.size(); line += step) {
    const auto index = static_cast<std::int32_t>(line);
    for (const std::int32_t column : {0, lines[line] / 2, lines[line]}) {
      AskAt({text, TargetTerminal::kBirch}, lines, {index, column});
    }
  }
  return 0;
}
