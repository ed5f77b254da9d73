#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "compiler/work_files.h"
#include "cli/command.h"
#include "language/target_terminal.h"

namespace zepbc::cli {

// A program file of the command line: far beyond any program a terminal can hold (1000
// parsing lines) and well above the million-line programs the benchmarks compile, yet small
// enough that an endless or mistaken input ends at once instead of filling the memory.
inline constexpr base::InputLimit kProgramFileInput{64 * 1024 * 1024, base::InputLimit::Beyond::kRefuse,
                                                    compiler::kWorkCopyEndBytes};

// The options the commands that compile a program share: [--target alder|birch|cedar]
// [--raw] FILE.
struct ProgramOptions {
  std::optional<language::TargetTerminal> target;  // --target
  bool raw = false;  // compile FILE's bytes unchanged instead of the editor's work copy
  std::filesystem::path file;
};

// Parses the arguments; on a usage error returns nothing and sets `error` to a one-line
// message.
std::optional<ProgramOptions> ParseProgramOptions(CommandArgs args, std::string& error);

// The target to compile for: --target, else the target in the program's settings file
// (same name, extension .ini), else Birch. A settings file that exists but cannot be read
// (or is too short, or names no model) is an error: `error` gets its message.
std::optional<language::TargetTerminal> ResolveTarget(const ProgramOptions& options, std::string& error);

// The work copy of the program: the file's text with every line break made CR LF and one
// CR LF appended (what the IDE's editor streams out), or with --raw the file's bytes.
// Nothing when the file cannot be read; `error` then says why.
std::optional<std::vector<std::uint8_t>> LoadWorkCopy(const ProgramOptions& options, std::string& error);

}  // namespace zepbc::cli
