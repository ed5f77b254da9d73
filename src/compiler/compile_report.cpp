/*
 * Takes the counts left in a session by a pass, tests them against the language limits and lays
 * them out as report text. StatisticsOf fills the plain counts, the tests compare them on demand,
 * and both reports share StatisticsLines and differ in their verdict and heading. The text carries
 * a Big5 colon until ReportAsUtf8 converts it.
 */
#include "compiler/compile_report.h"

#include "compiler/compile_session.h"

namespace zepbc::compiler {

namespace {

constexpr std::string_view kNoError = "No error found.\r\n";
constexpr std::string_view kExceeds =
    "This program exceeds limitations. Please refer the manual for futher information\r\n";
constexpr std::string_view kUtf8FullWidthColon = "\xEF\xBC\x9A";

std::string Marker(bool exceeded) { return exceeded ? "*" : "  "; }

std::string Bracket(std::int32_t value) { return "[" + std::to_string(value) + "]"; }

// Lines 3 to 7 of both reports.
std::string StatisticsLines(const ProgramStatistics& s) {
  const std::string colon(kFullWidthColon);
  std::string text;
  text += "  Number of Line" + colon + Bracket(s.lines) + "\r\n";
  text += Marker(s.ParsingLinesExceeded()) + "Number of Actual Parsing Line" + colon +
          Bracket(s.parsingLines) + " < " + std::to_string(language::kParsingLineLimit) + "\r\n";
  text += Marker(s.LabelsExceeded()) + "Number of Label" + colon + Bracket(s.labels) + " < " +
          std::to_string(language::kLabelLimit) + "\r\n";
  // One marker serves all four counts: a single type over the limit stars the whole line.
  text += Marker(s.VariablesExceeded()) + "Number of Integer/Long/Real/String Variable" + colon +
          "[" + std::to_string(s.integerVariables) + "/" + std::to_string(s.longVariables) + "/" +
          std::to_string(s.realVariables) + "/" + std::to_string(s.stringVariables) + "] < " +
          std::to_string(language::kVariableLimit) + "\r\n";
  text += Marker(s.StringConstantsExceeded()) + "Number of String Constant" + colon +
          Bracket(s.stringConstants) + " < " + std::to_string(language::kStringConstantLimit);
  // The last line has no line end, so both reports end right after the limit's number.
  return text;
}

}  // namespace

// A count equal to its limit still passes here and in the tests below; one more exceeds it.
bool ProgramStatistics::ParsingLinesExceeded() const { return parsingLines > language::kParsingLineLimit; }
bool ProgramStatistics::LabelsExceeded() const { return labels > language::kLabelLimit; }
bool ProgramStatistics::VariablesExceeded() const {
  // Each type has the full limit to itself and the sum is not tested: integers and longs may both
  // stand at the limit.
  return integerVariables > language::kVariableLimit || longVariables > language::kVariableLimit ||
         realVariables > language::kVariableLimit || stringVariables > language::kVariableLimit;
}
bool ProgramStatistics::StringConstantsExceeded() const {
  return stringConstants > language::kStringConstantLimit;
}
bool ProgramStatistics::WithinLimits() const {
  return !ParsingLinesExceeded() && !LabelsExceeded() && !VariablesExceeded() &&
         !StringConstantsExceeded();
}

ProgramStatistics StatisticsOf(const CompileSession& session) {
  using language::VariableType;
  const language::SymbolTables& tables = session.tables();
  ProgramStatistics s;
  // lineNumber starts at 1 and goes up at each line end, so three line ends leave 4 and give 3.
  s.lines = session.state().lineNumber - 1;
  // Not reduced by one like the line count: the final STOP occupies the current parsing line,
  // which counts too.
  s.parsingLines = session.state().parsingLine;
  s.labels = tables.labels.Count();
  s.integerVariables = tables.VariableCount(VariableType::kInteger);
  s.longVariables = tables.VariableCount(VariableType::kLong);
  s.realVariables = tables.VariableCount(VariableType::kReal);
  s.stringVariables = tables.VariableCount(VariableType::kString);
  s.stringConstants = tables.strings.Count();
  return s;
}

std::string StatisticsReport(const ProgramStatistics& statistics) {
  std::string text(statistics.WithinLimits() ? kNoError : kExceeds);
  text += "\r\nProgram Statistics & Limitations:\r\n";
  return text + StatisticsLines(statistics);
}

std::string LimitationReport(const ProgramStatistics& statistics) {
  std::string text(kExceeds);
  text += "\r\nProgram Statistics & Limitations\r\n";
  return text + StatisticsLines(statistics);
}

std::string ReportAsUtf8(std::string_view report) {
  std::string text;
  // Each colon grows from two bytes to three; the five in a report fit in the spare 8.
  text.reserve(report.size() + 8);
  for (std::size_t i = 0; i < report.size(); ++i) {
    // Near the end substr gives a shorter piece, so a lone last byte compares unequal and is
    // copied as it is.
    if (report.substr(i, kFullWidthColon.size()) == kFullWidthColon) {
      text += kUtf8FullWidthColon;
      // Steps over the colon's second byte, 0x47, which would otherwise appear in the text as a
      // "G".
      ++i;
    } else {
      text += report[i];
    }
  }
  return text;
}

}  // namespace zepbc::compiler
