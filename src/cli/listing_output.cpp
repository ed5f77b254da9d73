#include "cli/listing_output.h"

#include <string>

#include "base/printable_text.h"

#include <nlohmann/json.hpp>

namespace zepbc::cli {

namespace {

// Strips every trailing CR and LF, so "text\r\n" becomes "text" and the caller can add exactly one
// line end.
std::string WithoutLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

void PrintGcc(const compiler::Diagnostic& diagnostic, const std::filesystem::path& file, TextOutput& out) {
  out << base::PrintablePath(file) << ':' << diagnostic.line << ": error: " << diagnostic.message << '\n';
}

void PrintJson(const compiler::Diagnostics& diagnostics, const std::filesystem::path& file, TextOutput& out) {
  nlohmann::json records = nlohmann::json::array();
  for (const compiler::Diagnostic& diagnostic : diagnostics) {
    nlohmann::json record = {{"file", file.string()}, {"line", diagnostic.line}};
    if (diagnostic.columns) {
      record["column"] = diagnostic.columns->first;
      record["endColumn"] = diagnostic.columns->end;
    }
    record["severity"] = "error";
    record["message"] = diagnostic.message;
    records.push_back(std::move(record));
  }
  // A file name that is not UTF-8 cannot be a JSON string as it is: its bad bytes become U+FFFD.
  out << records.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace

void PrintDiagnostics(const compiler::Diagnostics& diagnostics, const std::filesystem::path& file,
                      DiagnosticsFormat format, TextOutput& out) {
  if (format == DiagnosticsFormat::kJson) return PrintJson(diagnostics, file, out);
  for (const compiler::Diagnostic& diagnostic : diagnostics) {
    if (format == DiagnosticsFormat::kGcc) {
      PrintGcc(diagnostic, file, out);
    } else {
      out << WithoutLineEnd(compiler::ListingText(diagnostic)) << '\n';
    }
  }
}

}  // namespace zepbc::cli
