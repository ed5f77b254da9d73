#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/command_line.h"
#include "base/file_io.h"
#include "compiler/work_files.h"
#include "cli/command.h"
#include "cli/listing_output.h"
#include "language/target_terminal.h"

namespace zepbc::cli {

using compiler::kProgramFileInput;

// The option rows the commands that compile a program share. The --target values are the
// model table's, in its order.
inline constexpr auto kTargetChoices = [] {
  std::array<std::string_view, std::size(language::kTerminalModels)> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = language::kTerminalModels[i].optionName;
  return names;
}();

inline constexpr base::OptionSyntax kTargetOption{
    .flag = "--target",
    .valueName = "M",
    .help = "alder, birch or cedar (default: the program's settings file, else birch)",
    .choices = kTargetChoices,
    .rejectText = "unknown target",
};
inline constexpr base::OptionSyntax kRawOption{
    .flag = "--raw",
    .valueName = "",
    .help = "take FILE's bytes as they are, not the editor's work copy",
};
inline constexpr base::OptionSyntax kDiagnosticsOption{
    .flag = "--diagnostics",
    .valueName = "F",
    .help = "how errors are printed: listing (as the IDE lists them, the default) or gcc",
    .choices = kDiagnosticsFormatNames,
    .rejectText = "unknown diagnostics format",
    .joined = true,
};

// The options of a command that compiles a program: [--target alder|birch|cedar] [--raw]
// [--diagnostics=listing|gcc] FILE.
struct ProgramOptions {
  std::optional<language::TargetTerminal> target;  // --target
  bool raw = false;  // compile FILE's bytes unchanged instead of the editor's work copy
  DiagnosticsFormat diagnostics = DiagnosticsFormat::kListing;  // --diagnostics
  std::filesystem::path file;
};

// Reads the shared options from arguments that fit the command's syntax.
ProgramOptions ProgramOptionsOf(const base::ParsedArguments& args);

// A program ready for a compile: its options, its work copy and its target.
struct ProgramToCompile {
  ProgramOptions options;
  std::vector<std::uint8_t> workCopy;
  language::TargetTerminal target;
};

// Reads the program and decides its target; fails, saying why, when a file cannot be used. The work copy is the file's text with every line break made CR LF and one
// CR LF appended (what the IDE's editor streams out), or with --raw the file's bytes. The
// target is --target, else the one in the program's settings file (same name, extension
// .ini), else Birch; a settings file that exists but cannot be read is an error.
base::Result<ProgramToCompile> LoadProgram(const base::ParsedArguments& args);

// The same for a compile that reads the program once per pass, straight from its file: the
// file is opened (and checked as LoadProgram checks it) but not read yet. After each pass the
// caller looks at the source's readStatus().
struct ProgramFile {
  ProgramOptions options;
  compiler::StreamedWorkCopy source;
  language::TargetTerminal target;
};
base::Result<ProgramFile> OpenProgram(const base::ParsedArguments& args);

// Whether the file name ends in `extension` (".bas", ".zep"), in any case: the file dialogs
// match extensions without regard to case, so the command line does too.
bool HasExtension(const std::filesystem::path& file, std::string_view extension);

// "cannot read FILE: reason", the file error of a program that could not be read.
base::Failure CannotReadProgram(const std::filesystem::path& program, const base::Failure& reason);

// "FILE:LINE: error: MESSAGE": the note on the gcc form every compiling command's help shows.
inline constexpr std::string_view kDiagnosticsNote =
    "With --diagnostics=gcc every error is one line FILE:LINE: error: MESSAGE; a structure left\n"
    "open names the line of its statement: FILE:LINE: error: missing NEXT for the FOR on this line.\n";

}  // namespace zepbc::cli
