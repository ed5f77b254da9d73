#include <algorithm>
#include <optional>
#include <string>

#include "assist/language_service.h"
#include "assist/program_analysis.h"
#include "assist/source_scan.h"
#include "compiler/compile_report.h"
#include "compiler/diagnostics.h"
#include "compiler/messages.h"

namespace zepbc::assist {

namespace {

std::string_view WithoutLineBreak(std::string_view text) { return text.substr(0, text.find('\r')); }

// The line's text without its leading and trailing blanks, or its start when it is empty.
Range WholeLine(std::string_view line, std::int32_t index) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {{index, 0}, {index, 0}};
  const auto last = line.find_last_not_of(" \t");
  return {{index, static_cast<std::int32_t>(first)}, {index, static_cast<std::int32_t>(last + 1)}};
}

// The statement keyword of the line that opened a structure left open.
Range OpeningKeyword(std::string_view line, std::int32_t index, language::TargetTerminal target) {
  const std::vector<detail::Piece> pieces = detail::ScanLine(line, target);
  const std::size_t start = detail::StatementStart(pieces);
  if (start < pieces.size() && pieces[start].kind == detail::PieceKind::kKeyword) {
    return {{index, pieces[start].start}, {index, pieces[start].end}};
  }
  return WholeLine(line, index);
}

// A statement that starts with a name is read as an assignment; when no "=" follows, the
// statement was not read at all (most often a misspelled keyword: PRINTT TOTAL), and its
// first token is where the fault is, not the token after it.
std::optional<Range> UnreadStatement(std::string_view line, std::int32_t index, const compiler::Diagnostic& record,
                                     language::TargetTerminal target) {
  if (record.message != compiler::ExpectMessage('=')) return std::nullopt;
  const std::vector<detail::Piece> pieces = detail::ScanLine(line, target);
  const std::size_t start = detail::StatementStart(pieces);
  if (start >= pieces.size() || pieces[start].kind != detail::PieceKind::kName) return std::nullopt;
  return Range{{index, pieces[start].start}, {index, pieces[start].end}};
}

// The token where the parse stopped; where it stopped when that is a mere position (at the
// line's end, where a missing operand belongs: an empty range there); the whole line only
// when the compiler knows no column.
Range Place(const std::vector<std::string_view>& lines, const compiler::Diagnostic& record,
            language::TargetTerminal target) {
  const auto last = static_cast<std::int32_t>(lines.size()) - 1;
  const std::int32_t index = std::clamp(record.line - 1, 0, last);
  const std::string_view line = lines[static_cast<std::size_t>(index)];
  if (record.openStructure) return OpeningKeyword(line, index, target);
  if (const std::optional<Range> unread = UnreadStatement(line, index, record, target)) return *unread;
  const auto length = static_cast<std::int32_t>(line.size());
  if (record.columns && record.columns->first >= 1 && record.columns->end >= record.columns->first &&
      record.columns->end - 1 <= length) {
    // The record's columns count from 1.
    return {{index, record.columns->first - 1}, {index, record.columns->end - 1}};
  }
  return WholeLine(line, index);
}

// The limitation report's sentence and each limit it marks exceeded with its count, as the
// report words them ("Number of Label [1001] < 1000"), on one line each.
std::string LimitsMessage(std::string_view report) {
  std::string message(WithoutLineBreak(report));
  for (std::string_view rest = report; !rest.empty();) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = WithoutLineBreak(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (!line.starts_with('*')) continue;
    std::string limit(line.substr(1));
    // The report's full-width colon is a Big5 pair; a diagnostic is plain text.
    if (const std::size_t colon = limit.find(compiler::kFullWidthColon); colon != std::string::npos) {
      limit.replace(colon, compiler::kFullWidthColon.size(), " ");
    }
    message += "\n" + limit;
  }
  return message;
}

void Append(std::vector<Diagnostic>& into, const compiler::Diagnostics& records,
            const std::vector<std::string_view>& lines, language::TargetTerminal target, DiagnosticSource source) {
  for (const compiler::Diagnostic& record : records) {
    into.push_back({Place(lines, record, target), Severity::kError, record.message, source});
  }
}

}  // namespace

std::vector<Diagnostic> Diagnose(const Document& document) {
  const std::vector<std::string_view> lines = detail::SplitLines(document.text);
  std::vector<Diagnostic> diagnostics;
  auto session = detail::RunPass1(document.text, document.target);
  Append(diagnostics, session->diagnostics(), lines, document.target, DiagnosticSource::kPass1);
  const compiler::ProgramStatistics statistics = compiler::StatisticsOf(*session);
  if (!statistics.WithinLimits()) {
    diagnostics.push_back({WholeLine(lines.front(), 0), Severity::kError,
                           LimitsMessage(compiler::LimitationReport(statistics)), DiagnosticSource::kLimits});
  } else if (session->state().pass1Ok) {
    // Compile tests the limits before the errors; pass 2 runs only on a program that passes both.
    detail::RunPass2(*session, document.text);
    Append(diagnostics, session->diagnostics(), lines, document.target, DiagnosticSource::kPass2);
  }
  std::stable_sort(diagnostics.begin(), diagnostics.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.range.start.line < b.range.start.line; });
  return diagnostics;
}

}  // namespace zepbc::assist
