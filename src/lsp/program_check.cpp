#include "lsp/program_check.h"

#include "base/file_io.h"
#include "compiler/compile_driver.h"
#include "settings/settings_file.h"

namespace zepbc::lsp {

namespace {

// Splits the listing into its entries ("Line %4d : message" or an end-of-program line).
std::vector<ProgramDiagnostic> ListingEntries(std::string_view listing) {
  constexpr std::string_view kLinePrefix = "Line ";
  constexpr std::string_view kSeparator = " : ";
  std::vector<ProgramDiagnostic> entries;
  for (std::size_t start = 0; start < listing.size();) {
    std::size_t end = listing.find('\n', start);
    if (end == std::string_view::npos) end = listing.size();
    std::string_view text = listing.substr(start, end - start);
    start = end + 1;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.empty()) continue;
    ProgramDiagnostic entry{std::nullopt, std::string(text)};
    const std::size_t separator = text.find(kSeparator);
    if (text.starts_with(kLinePrefix) && separator != std::string_view::npos) {
      const std::string_view number = text.substr(kLinePrefix.size(), separator - kLinePrefix.size());
      const std::size_t digits = number.find_first_not_of(' ');
      if (digits != std::string_view::npos && number.find_first_not_of("0123456789", digits) == std::string_view::npos) {
        const std::size_t oneBased = std::stoul(std::string(number.substr(digits)));
        entry = {oneBased > 0 ? oneBased - 1 : 0, std::string(text.substr(separator + kSeparator.size()))};
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

std::vector<ProgramDiagnostic> CheckProgram(std::span<const std::uint8_t> programBytes,
                                            language::TargetTerminal target) {
  compiler::CompileSession session(target);
  compiler::MemoryWorkCopy source(compiler::MakeWorkCopy(programBytes));
  compiler::MemoryErrorListing listing;
  const compiler::CompileResult result = compiler::RunCompile(session, source, listing);
  switch (result.outcome) {
    case compiler::CompileOutcome::kLimitsExceeded:
      return {{0, compiler::ReportAsUtf8(compiler::LimitationReport(result.statistics))}};
    case compiler::CompileOutcome::kPass1Errors:
    case compiler::CompileOutcome::kPass2Errors:
      return ListingEntries(listing.Text());
    case compiler::CompileOutcome::kBuilt:
      break;
  }
  return {};
}

DocumentTarget TargetOfDocument(const std::optional<std::filesystem::path>& file,
                                std::optional<language::TargetTerminal> clientTarget) {
  DocumentTarget chosen{clientTarget.value_or(language::kDefaultTargetTerminal), std::nullopt};
  if (!file) return chosen;
  const settings::ProgramTarget found = settings::ReadProgramTarget(*file);
  if (found.error) {
    chosen.settingsError = *found.error;
  } else if (found.target) {
    chosen.target = static_cast<language::TargetTerminal>(*found.target);
  }
  return chosen;
}

}  // namespace zepbc::lsp
