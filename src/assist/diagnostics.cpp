#include <algorithm>
#include <array>
#include <string>

#include "assist/language_service.h"
#include "assist/program_analysis.h"
#include "assist/source_scan.h"
#include "compiler/char_classes.h"
#include "compiler/compile_report.h"
#include "compiler/messages.h"

namespace zepbc::assist {

namespace {

// Collects the compiler's error records as they are written.
class RecordCollector final : public compiler::ErrorRecordSink {
 public:
  struct Entry {
    std::int32_t sourceLine;
    compiler::ColumnSpan token;
    std::string message;
    language::CompilePass pass;
  };

  void Add(const compiler::ErrorRecord& record) override {
    records.push_back({record.sourceLine, record.token, std::string(record.message), record.pass});
  }

  std::vector<Entry> records;
};

// The structure each end-of-program message is about.
struct OpenMessage {
  std::string_view message;
  FoldingKind kind;
};
constexpr std::array kOpenMessages = {
    OpenMessage{compiler::message::kMissingEndIf, FoldingKind::kIf},
    OpenMessage{compiler::message::kMissingNext, FoldingKind::kFor},
    OpenMessage{compiler::message::kMissingWend, FoldingKind::kWhile},
    OpenMessage{compiler::message::kMissingEndSub, FoldingKind::kSub},
};

bool IsBlank(char c) { return compiler::ClassOf(static_cast<std::uint8_t>(c)) == compiler::kBlank; }

std::string_view WithoutLineBreak(std::string_view text) { return text.substr(0, text.find('\r')); }

// The line's text without its leading and trailing blanks, or its start when it is empty.
Range WholeLine(std::string_view line, std::int32_t index) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {{index, 0}, {index, 0}};
  const auto last = line.find_last_not_of(" \t");
  return {{index, static_cast<std::int32_t>(first)}, {index, static_cast<std::int32_t>(last + 1)}};
}

// The stopping token's columns when it has any, else the whole line.
Range PlaceOnLine(const std::vector<std::string_view>& lines, std::int32_t sourceLine, compiler::ColumnSpan token) {
  const std::int32_t index =
      std::clamp<std::int32_t>(sourceLine - 1, 0, static_cast<std::int32_t>(lines.size()) - 1);
  const std::string_view line = lines[static_cast<std::size_t>(index)];
  const auto length = static_cast<std::int32_t>(line.size());
  if (token.end > token.start && token.end <= length) {
    // An operator's span takes the blanks the lexer read after it.
    std::int32_t end = token.end;
    while (end > token.start + 1 && IsBlank(line[static_cast<std::size_t>(end - 1)])) --end;
    return {{index, token.start}, {index, end}};
  }
  return WholeLine(line, index);
}

// An end-of-program message goes to the keyword of the innermost structure of its kind still
// open; when the lines show none (the outline reads less than the compiler), to the last line.
Range PlaceOpenStructure(const std::vector<std::string_view>& lines, const detail::Outline& outline,
                         std::string_view message) {
  for (const OpenMessage& open : kOpenMessages) {
    if (WithoutLineBreak(open.message) != message) continue;
    for (std::size_t i = outline.open.size(); i-- > 0;) {
      if (outline.open[i].kind == open.kind) return outline.openKeywords[i];
    }
  }
  const auto last = static_cast<std::int32_t>(lines.size()) - 1;
  return WholeLine(lines.back(), last);
}

DiagnosticSource SourceOf(language::CompilePass pass) {
  return pass == language::CompilePass::kPass1 ? DiagnosticSource::kPass1 : DiagnosticSource::kPass2;
}

}  // namespace

std::vector<Diagnostic> Diagnose(const Document& document) {
  RecordCollector collector;
  auto session = detail::RunPass1(document.text, document.target, &collector);
  const compiler::ProgramStatistics statistics = compiler::StatisticsOf(*session);
  // Compile tests the limits before the errors; pass 2 runs only on a program that passes both.
  if (statistics.WithinLimits() && session->state().pass1Ok) detail::RunPass2(*session, document.text);

  const std::vector<std::string_view> lines = detail::SplitLines(document.text);
  const detail::Outline outline = detail::OutlineOf(lines, document.target);
  std::vector<Diagnostic> diagnostics;
  for (const RecordCollector::Entry& record : collector.records) {
    const Range range = record.sourceLine == 0 ? PlaceOpenStructure(lines, outline, record.message)
                                               : PlaceOnLine(lines, record.sourceLine, record.token);
    diagnostics.push_back({range, Severity::kError, record.message, SourceOf(record.pass)});
  }
  if (!statistics.WithinLimits()) {
    const std::string report = compiler::LimitationReport(statistics);
    diagnostics.push_back({WholeLine(lines.front(), 0), Severity::kError, std::string(WithoutLineBreak(report)),
                           DiagnosticSource::kLimits});
  }
  std::stable_sort(diagnostics.begin(), diagnostics.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.range.start.line < b.range.start.line; });
  return diagnostics;
}

}  // namespace zepbc::assist
