#include "cli/program_options.h"

#include <string_view>

#include "base/file_io.h"
#include "base/printable_text.h"
#include "compiler/work_files.h"
#include "settings/settings_file.h"

namespace zepbc::cli {

namespace {


// The one place where a program's settings file decides its target.
std::optional<language::TargetTerminal> TargetFromSettingsFile(const std::filesystem::path& program,
                                                               std::string& error) {
  const settings::ProgramTarget found = settings::ReadProgramTarget(program);
  if (found.error) {
    error = *found.error;
    return std::nullopt;
  }
  if (!found.target) return language::kDefaultTargetTerminal;
  return *found.target;
}

}  // namespace

ProgramOptions ProgramOptionsOf(const base::ParsedArguments& args) {
  ProgramOptions options;
  if (const auto target = args.Choice(kTargetOption.flag)) options.target = language::kTerminalModels[*target].code;
  options.raw = args.Has(kRawOption.flag);
  if (const auto format = args.Choice(kDiagnosticsOption.flag)) options.diagnostics = static_cast<DiagnosticsFormat>(*format);
  options.file = std::filesystem::path(std::string(args.operands().front()));
  return options;
}

namespace {

std::optional<language::TargetTerminal> ResolveTarget(const ProgramOptions& options, std::string& error) {
  if (options.target) return options.target;
  return TargetFromSettingsFile(options.file, error);
}

std::optional<std::vector<std::uint8_t>> LoadWorkCopy(const ProgramOptions& options, std::string& error) {
  base::ReadResult read = base::ReadFileBytes(options.file, kProgramFileInput);
  if (!read.ok()) {
    error = CannotReadProgram(options.file, *read.error);
    return std::nullopt;
  }
  if (options.raw) return std::move(read.bytes);
  return compiler::MakeWorkCopy(std::move(read.bytes));
}

}  // namespace

std::optional<ProgramFile> OpenProgram(const base::ParsedArguments& args, std::string& error) {
  ProgramOptions options = ProgramOptionsOf(args);
  base::posix::OpenedRegularFile opened = base::posix::OpenRegularFile(options.file);
  if (!opened.error && opened.size > kProgramFileInput.maxBytes) {
    opened.error = base::posix::TooLarge(opened.size, kProgramFileInput.maxBytes);
  }
  if (opened.error) {
    error = CannotReadProgram(options.file, *opened.error);
    return std::nullopt;
  }
  const std::optional<language::TargetTerminal> target = ResolveTarget(options, error);
  if (!target) return std::nullopt;
  const auto conversion = options.raw ? compiler::StreamedWorkCopy::Conversion::kRaw
                                      : compiler::StreamedWorkCopy::Conversion::kWorkCopy;
  return ProgramFile{std::move(options),
                     compiler::StreamedWorkCopy(std::move(opened.file), kProgramFileInput.maxBytes, conversion),
                     *target};
}

std::string CannotReadProgram(const std::filesystem::path& program, const base::FileError& error) {
  return "cannot read " + base::PrintablePath(program) + ": " + error.reason;
}

std::optional<ProgramToCompile> LoadProgram(const base::ParsedArguments& args, std::string& error) {
  ProgramOptions options = ProgramOptionsOf(args);
  std::optional<std::vector<std::uint8_t>> workCopy = LoadWorkCopy(options, error);
  if (!workCopy) return std::nullopt;
  const std::optional<language::TargetTerminal> target = ResolveTarget(options, error);
  if (!target) return std::nullopt;
  return ProgramToCompile{std::move(options), std::move(*workCopy), *target};
}

}  // namespace zepbc::cli
