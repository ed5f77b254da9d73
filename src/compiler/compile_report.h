#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zepbc::compiler {

class CompileSession;

// What pass 1 counted, tested against the limits before pass 2.
struct ProgramStatistics {
  std::int32_t lines = 0;         // source lines
  std::int32_t parsingLines = 0;
  std::int32_t labels = 0;
  std::int32_t integerVariables = 0;
  std::int32_t longVariables = 0;
  std::int32_t realVariables = 0;
  std::int32_t stringVariables = 0;
  std::int32_t stringConstants = 0;

  bool ParsingLinesExceeded() const;
  bool LabelsExceeded() const;
  bool VariablesExceeded() const;
  bool StringConstantsExceeded() const;
  bool WithinLimits() const;
};

ProgramStatistics StatisticsOf(const CompileSession& session);

// The full-width colon between each label and its bracket, in the Big5 code page.
inline constexpr std::string_view kFullWidthColon = "\xA1\x47";

// Syntax Checking's report: the verdict, then the statistics with their limits.
std::string StatisticsReport(const ProgramStatistics& statistics);
// Compile's report when a limit is exceeded.
std::string LimitationReport(const ProgramStatistics& statistics);

// The reports' bytes with the Big5 full-width colon turned into UTF-8 (U+FF1A).
std::string ReportAsUtf8(std::string_view report);

}  // namespace zepbc::compiler
