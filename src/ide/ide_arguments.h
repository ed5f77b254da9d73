#pragma once

// The arguments of zepbc-ide: [--version] [PROGRAM.bas]. --help and --version are answered
// before the application object exists, so that they need no display; the rest is read once
// Qt has taken its own options (-platform, -style, ...).

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/command_line.h"

namespace zepbc::ide {

inline constexpr std::string_view kIdeExecutable = "zepbc-ide";

extern const base::CommandSyntax kIdeCommand;

// The exit status when the arguments ask for the help or the version (printed on `out`),
// else nothing: the IDE starts.
std::optional<int> AnswerWithoutWindow(std::span<const std::string_view> args, std::ostream& out);

// What the IDE was asked to do, from the arguments Qt left.
struct IdeStart {
  std::optional<int> exitStatus;       // a usage error was printed on `err`
  std::optional<std::string> program;  // the program to open at start
};
IdeStart ReadIdeArguments(std::span<const std::string_view> args, std::ostream& err);

}  // namespace zepbc::ide
