#pragma once

// One description of a command's arguments, from which the parser reads them and the help,
// the usage line and the exit codes are printed, so that none of them can drift apart.
//
//   zepbc compile [--target alder|birch|cedar] [--raw] [-o OUT] FILE
//                  ^ an option with choices  ^ switch ^ value  ^ operand
//
// Options are given as FLAG VALUE, or FLAG=VALUE for flags that start with "--"; a switch
// takes no value; "-h" and "--help" ask for the help; "--" ends the options, so that an
// operand may start with "-".

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/status.h"

namespace zepbc::base {

struct OptionSyntax {
  std::string_view flag;       // "--target", "-o"
  std::string_view valueName;  // "M", "OUT"; empty for a switch
  std::string_view help;
  // The values the option takes, or none for any value; the chosen one's index is kept.
  std::span<const std::string_view> choices = {};
  // How an unknown value is refused: "<rejectText> 'X'", by default "<flag> does not take 'X'".
  std::string_view rejectText = {};
  bool required = false;
  bool joined = false;  // the usage line shows FLAG=CHOICES
};

struct ExitCodeRow {
  int status;
  std::string_view meaning;
};

struct CommandSyntax {
  std::string_view name;         // "check", "settings init" for a subcommand; empty for a program's own
  std::string_view summary;      // a few words, for the list of commands
  std::string_view description;  // the help's first paragraph
  std::span<const OptionSyntax> options;
  std::string_view operand;  // "FILE", or empty for none
  std::size_t maxOperands = 1;  // operands beyond the first are allowed up to this number
  bool operandRequired = true;
  std::span<const ExitCodeRow> exitCodes = {};
  std::string_view notes = {};  // examples and remarks after the options
};

// What the parser read.
class ParsedArguments {
 public:
  bool helpAsked = false;

  bool Has(std::string_view flag) const { return Find(flag) != nullptr; }
  // The value given last for `flag`, or nothing.
  std::optional<std::string_view> Value(std::string_view flag) const;
  // Every value given for `flag`, in the order given (for an option that may be repeated).
  std::vector<std::string_view> Values(std::string_view flag) const;
  // For an option with choices: the index of the value given, or nothing.
  std::optional<std::size_t> Choice(std::string_view flag) const;
  const std::vector<std::string_view>& operands() const { return operands_; }

 private:
  friend class ArgumentReader;
  struct Given {
    std::string_view flag;
    std::string_view value;
    std::size_t choice = 0;
  };
  const Given* Find(std::string_view flag) const;

  std::vector<Given> given_;
  std::vector<std::string_view> operands_;
};

// The arguments read, or a failure naming the usage problem in a few words ("--port needs a
// value").
Result<ParsedArguments> ParseArguments(const CommandSyntax& syntax, std::span<const std::string_view> args);

// True when `flag` stands among the arguments before a "--" (for the questions a program
// answers before it reads the rest, such as --help and --version).
bool FlagGiven(std::span<const std::string_view> args, std::string_view flag);
// True when -h or --help stands among them.
bool HelpRequested(std::span<const std::string_view> args);

// "compile [OPTIONS] FILE": the command with its required options and its operand, the other
// options as [OPTIONS].
std::string ShortSynopsis(const CommandSyntax& syntax);
// "compile [--target alder|birch|cedar] [--raw] [-o OUT] FILE", every option shown.
std::string FullSynopsis(const CommandSyntax& syntax);

// The whole help of `program` `syntax.name` (or of `program` itself when the name is empty): the usage line, the description, every option,
// the notes and the exit codes.
std::string FormatHelp(std::string_view program, const CommandSyntax& syntax);

// The one line of a usage error: "PROGRAM NAME: PROBLEM (Usage: PROGRAM SHORT SYNOPSIS; see
// 'PROGRAM NAME --help')", without its line end.
std::string UsageErrorLine(std::string_view program, const CommandSyntax& syntax, std::string_view problem);

// Two columns: each left text padded to the widest one (or to `leftWidth` when wider), then
// its right text, each row indented by two blanks and ended by "\n".
using ColumnRows = std::vector<std::pair<std::string, std::string>>;
std::string FormatColumns(const ColumnRows& rows, std::size_t leftWidth = 0);
std::size_t WidestLeft(const ColumnRows& rows);

}  // namespace zepbc::base
