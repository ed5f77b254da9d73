/*
 * Turns the parsed arguments of a compiling command into a program ready to compile.
 * ProgramOptionsOf reads the options; LoadProgram then holds the whole work copy in memory, while
 * OpenProgram only opens the file and wraps it for reading later. Both look at the program before
 * they decide its target, so a program that cannot be read is reported ahead of a faulty settings
 * file. Failures go back to the caller as values, and nothing is printed here.
 */
#include "cli/program_options.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "base/file_io.h"
#include "base/printable_text.h"
#include "base/system_file.h"
#include "compiler/work_files.h"
#include "settings/settings_file.h"

namespace zepbc::cli {

namespace {


// The one place where a program's settings file decides its target.
base::Result<language::TargetTerminal> TargetFromSettingsFile(const std::filesystem::path& program) {
  // The result has two layers: a failure is passed on, while an empty optional means no target was
  // found and the default applies.
  const auto found = settings::ReadProgramTarget(program);
  if (!found.ok()) return found.failure();
  return found.value().value_or(language::kDefaultTargetTerminal);
}

}  // namespace

bool HasExtension(const std::filesystem::path& file, std::string_view extension) {
  const std::string actual = file.extension().string();
  // The dot is part of the comparison: "A.BAS" matches ".bas" but not "bas". The casts are needed
  // because std::tolower is undefined for a negative char.
  return std::ranges::equal(actual, extension, [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

ProgramOptions ProgramOptionsOf(const base::ParsedArguments& args) {
  ProgramOptions options;
  // Choice gives an index into kTargetChoices, which is built from kTerminalModels in order, so
  // the same index finds the model.
  if (const auto target = args.Choice(kTargetOption.flag)) options.target = language::kTerminalModels[*target].code;
  options.raw = args.Has(kRawOption.flag);
  // The cast holds only while kDiagnosticsFormatNames keeps the order of the enumerators.
  if (const auto format = args.Choice(kDiagnosticsOption.flag)) options.diagnostics = static_cast<DiagnosticsFormat>(*format);
  options.file = base::system::PathFromText(args.operands().front());
  return options;
}

namespace {

base::Result<language::TargetTerminal> ResolveTarget(const ProgramOptions& options) {
  // With --target given, the settings file is not read here, so a broken one cannot fail this
  // step.
  if (options.target) return *options.target;
  return TargetFromSettingsFile(options.file);
}

base::Result<std::vector<std::uint8_t>> LoadWorkCopy(const ProgramOptions& options) {
  base::Result<base::FileBytes> read = base::ReadFileBytes(options.file, kProgramFileInput);
  if (!read.ok()) return CannotReadProgram(options.file, read.failure());
  if (options.raw) return std::move(read->bytes);
  return compiler::MakeWorkCopy(std::move(read->bytes));
}

}  // namespace

base::Result<ProgramFile> OpenProgram(const base::ParsedArguments& args) {
  ProgramOptions options = ProgramOptionsOf(args);
  base::Result<base::system::OpenedFile> opened = base::system::OpenRegularFile(options.file);
  if (!opened.ok()) return CannotReadProgram(options.file, opened.failure());
  if (opened->size > kProgramFileInput.maxBytes) {
    return CannotReadProgram(options.file, base::system::TooLarge(opened->size, kProgramFileInput.maxBytes));
  }
  const base::Result<language::TargetTerminal> target = ResolveTarget(options);
  if (!target.ok()) return target.failure();
  const auto conversion = options.raw ? compiler::StreamedWorkCopy::Conversion::kRaw
                                      : compiler::StreamedWorkCopy::Conversion::kWorkCopy;
  // The options are moved only now, after ResolveTarget has read them.
  return ProgramFile{std::move(options),
                     compiler::StreamedWorkCopy(std::move(opened->file), kProgramFileInput.maxBytes, conversion),
                     *target};
}

base::Failure CannotReadProgram(const std::filesystem::path& program, const base::Failure& reason) {
  return {"cannot read " + base::PrintablePath(program) + ": " + reason.message};
}

base::Result<ProgramToCompile> LoadProgram(const base::ParsedArguments& args) {
  ProgramOptions options = ProgramOptionsOf(args);
  base::Result<std::vector<std::uint8_t>> workCopy = LoadWorkCopy(options);
  if (!workCopy.ok()) return workCopy.failure();
  const base::Result<language::TargetTerminal> target = ResolveTarget(options);
  if (!target.ok()) return target.failure();
  return ProgramToCompile{std::move(options), std::move(workCopy).value(), *target};
}

}  // namespace zepbc::cli
