#include "cli/listing_output.h"

#include <string>

#include "base/printable_text.h"

namespace zepbc::cli {

namespace {

std::string WithoutLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

void PrintGcc(const compiler::Diagnostic& diagnostic, const std::filesystem::path& file, std::ostream& out) {
  out << base::PrintablePath(file) << ':' << diagnostic.line << ": error: " << diagnostic.message << '\n';
}

}  // namespace

void PrintDiagnostics(const compiler::Diagnostics& diagnostics, const std::filesystem::path& file,
                      DiagnosticsFormat format, std::ostream& out) {
  for (const compiler::Diagnostic& diagnostic : diagnostics) {
    if (format == DiagnosticsFormat::kGcc) {
      PrintGcc(diagnostic, file, out);
    } else {
      out << WithoutLineEnd(compiler::ListingText(diagnostic)) << '\n';
    }
  }
}

}  // namespace zepbc::cli
