/*
 * Turns a program's arguments into parsed options and operands, and builds its help and usage
 * text, both from one CommandSyntax, so what is accepted and what is shown come from the same
 * table. ParseArguments hands the arguments to a short-lived ArgumentReader, which walks them
 * once, then checks what is required, and returns either the ParsedArguments or the first problem
 * as a Failure. The caller queries the result by flag, and can put a problem's text into
 * UsageErrorLine. The synopsis helpers feed the help, the usage line and the error line.
 */
#include "base/command_line.h"

#include <algorithm>

namespace zepbc::base {

namespace {

constexpr std::string_view kEndOfOptions = "--";
constexpr std::string_view kHelpFlags[] = {"-h", "--help"};
constexpr std::string_view kHelpRowText = "-h, --help";
constexpr std::string_view kHelpRowMeaning = "show this help";
constexpr std::size_t kHelpWidth = 80;  // a terminal's usual width


// A lone "-" and an empty argument are too short to be options, so both are read as operands.
bool LooksLikeOption(std::string_view arg) { return arg.size() > 1 && arg.front() == '-'; }

// The match is exact: an abbreviated flag finds nothing, and the null result becomes the "unknown
// option" problem.
const OptionSyntax* FindOption(const CommandSyntax& syntax, std::string_view flag) {
  for (const OptionSyntax& option : syntax.options) {
    if (option.flag == flag) return &option;
  }
  return nullptr;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// "alder|birch|cedar", or the value's name.
std::string ValueText(const OptionSyntax& option) {
  if (option.choices.empty()) return std::string(option.valueName);
  std::string text;
  for (std::string_view choice : option.choices) {
    if (!text.empty()) text += '|';
    text += choice;
  }
  return text;
}

// An optional part gets brackets: a joined optional flag --kind with choices alder and birch gives
// "[--kind=alder|birch]", a required one the same without them.
std::string OptionSynopsis(const OptionSyntax& option) {
  std::string text(option.flag);
  if (!option.valueName.empty()) text += (option.joined ? "=" : " ") + ValueText(option);
  return option.required ? text : "[" + text + "]";
}

std::string OperandSynopsis(const CommandSyntax& syntax) {
  if (syntax.operand.empty()) return {};
  std::string text(syntax.operand);
  if (syntax.maxOperands > 1) text += " ...";
  return syntax.operandRequired ? text : "[" + text + "]";
}

// "zepbc check", or "zepbc-ide" for a program's own syntax.
std::string CommandName(std::string_view program, const CommandSyntax& syntax) {
  return syntax.name.empty() ? std::string(program) : std::string(program) + " " + std::string(syntax.name);
}

std::string JoinWords(std::span<const std::string> words) {
  std::string text;
  for (const std::string& word : words) {
    // A syntax without a name or an operand yields empty words; skipping them avoids doubled or
    // trailing blanks.
    if (word.empty()) continue;
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

}  // namespace

// Reads the arguments one at a time against the syntax; the first problem ends the reading.
class ArgumentReader {
 public:
  ArgumentReader(const CommandSyntax& syntax, std::span<const std::string_view> args) : syntax_(syntax), args_(args) {}

  Result<ParsedArguments> Read() {
    // Asking for the help wins over every problem of the other arguments.
    if (HelpRequested(args_)) {
      // Returns before any option is read, so the result holds no options or operands and required
      // ones are not checked.
      parsed_.helpAsked = true;
      return std::move(parsed_);
    }
    bool optionsEnded = false;
    // The position is a member because ReadOption moves it on when it takes the next argument as a
    // value; the loop's increment then steps past that value.
    for (position_ = 0; position_ < args_.size(); ++position_) {
      const std::string_view arg = args_[position_];
      // Only the first "--" is dropped; after it everything is an operand, a second "--" included.
      if (!optionsEnded && arg == kEndOfOptions) {
        optionsEnded = true;
      } else if (!optionsEnded && LooksLikeOption(arg)) {
        if (!ReadOption(arg)) return Failed();
      } else {
        parsed_.operands_.push_back(arg);
      }
    }
    // Runs after the whole walk, since a required option may follow the operands. A missing option
    // is reported before an operand problem.
    if (!CheckRequired() || !CheckOperands()) return Failed();
    return std::move(parsed_);
  }

 private:
  bool ReadOption(std::string_view arg) {
    std::string_view flag = arg;
    std::optional<std::string_view> joinedValue;
    // Only flags with two dashes are cut at "=": "--out=a=b" gives flag "--out" and value "a=b",
    // while "-o=a" is looked up whole.
    if (arg.starts_with("--")) {
      if (const std::size_t equals = arg.find('='); equals != std::string_view::npos) {
        flag = arg.substr(0, equals);
        joinedValue = arg.substr(equals + 1);
      }
    }
    const OptionSyntax* option = FindOption(syntax_, flag);
    if (option == nullptr) return Fail("unknown option " + Quoted(flag));
    if (option->valueName.empty()) {
      if (joinedValue) return Fail(std::string(flag) + " takes no value");
      // Stores the flag as the syntax spells it, with an empty value, so that a later lookup can
      // tell it was given.
      parsed_.given_.push_back({option->flag, {}, 0});
      return true;
    }
    std::string_view value;
    if (joinedValue) {
      // Either form is accepted whatever the option's joined setting, which only shapes the help
      // text. A following argument is taken as the value even if it starts with a dash.
      value = *joinedValue;
    } else if (position_ + 1 < args_.size()) {
      value = args_[++position_];
    }
    // Catches three cases: no argument left, an empty argument, and "--out=" with nothing after
    // the sign, which does not fall back to the next argument.
    if (value.empty()) return Fail(std::string(flag) + " needs a value");
    return Store(*option, value);
  }

  // Records the value with its index in the option's choices: "birch" among alder, birch, cedar is
  // stored as 1. An option without choices stores 0 and accepts any value that isn't empty.
  bool Store(const OptionSyntax& option, std::string_view value) {
    std::size_t choice = 0;
    if (!option.choices.empty()) {
      const auto found = std::ranges::find(option.choices, value);
      if (found == option.choices.end()) {
        const std::string refusal =
            option.rejectText.empty() ? std::string(option.flag) + " does not take" : std::string(option.rejectText);
        return Fail(refusal + " " + Quoted(value));
      }
      choice = static_cast<std::size_t>(found - option.choices.begin());
    }
    parsed_.given_.push_back({option.flag, value, choice});
    return true;
  }

  bool CheckRequired() {
    for (const OptionSyntax& option : syntax_.options) {
      if (option.required && !parsed_.Has(option.flag)) {
        return Fail(std::string(option.flag) + " " + std::string(option.valueName) + " is required");
      }
    }
    return true;
  }

  bool CheckOperands() {
    const std::vector<std::string_view>& operands = parsed_.operands_;
    if (syntax_.operand.empty()) {
      if (!operands.empty()) return Fail("unexpected argument " + Quoted(operands.front()));
      return true;
    }
    if (operands.empty() && syntax_.operandRequired) return Fail(std::string(syntax_.operand) + " is missing");
    if (operands.size() > syntax_.maxOperands) return Fail("more than one " + std::string(syntax_.operand) + " given");
    return true;
  }

  // Returns false so that a check can record its problem and stop in one statement.
  bool Fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }

  // Moves the problem text out, so it is called once, as the reading ends.
  Failure Failed() { return Failure{std::move(problem_)}; }

  const CommandSyntax& syntax_;
  std::span<const std::string_view> args_;
  std::size_t position_ = 0;
  ParsedArguments parsed_;
  std::string problem_;
};

const ParsedArguments::Given* ParsedArguments::Find(std::string_view flag) const {
  // The last one given counts.
  for (auto it = given_.rbegin(); it != given_.rend(); ++it) {
    if (it->flag == flag) return &*it;
  }
  return nullptr;
}

// No value at all means the flag was not given; an empty one means it was given but takes none.
std::optional<std::string_view> ParsedArguments::Value(std::string_view flag) const {
  const Given* given = Find(flag);
  if (given == nullptr) return std::nullopt;
  return given->value;
}

// Keeps every occurrence in the order given, unlike Value: "--in a --in b" gives a and b here, but
// b from Value.
std::vector<std::string_view> ParsedArguments::Values(std::string_view flag) const {
  std::vector<std::string_view> values;
  for (const Given& given : given_) {
    if (given.flag == flag) values.push_back(given.value);
  }
  return values;
}

// The index is 0 both for the first choice and for an option without choices, so it tells
// something only for options that have them.
std::optional<std::size_t> ParsedArguments::Choice(std::string_view flag) const {
  const Given* given = Find(flag);
  if (given == nullptr) return std::nullopt;
  return given->choice;
}

Result<ParsedArguments> ParseArguments(const CommandSyntax& syntax, std::span<const std::string_view> args) {
  return ArgumentReader(syntax, args).Read();
}

// Stops at "--", so a flag's spelling after it counts as an operand.
bool FlagGiven(std::span<const std::string_view> args, std::string_view flag) {
  for (std::string_view arg : args) {
    if (arg == kEndOfOptions) return false;
    if (arg == flag) return true;
  }
  return false;
}

bool HelpRequested(std::span<const std::string_view> args) {
  return std::ranges::any_of(kHelpFlags, [args](std::string_view flag) { return FlagGiven(args, flag); });
}

// Spells out the required options and folds the others into one "[OPTIONS]", which keeps the error
// line short.
std::string ShortSynopsis(const CommandSyntax& syntax) {
  std::vector<std::string> words{std::string(syntax.name)};
  bool hasOptional = false;
  for (const OptionSyntax& option : syntax.options) {
    if (option.required) {
      words.push_back(OptionSynopsis(option));
    } else {
      hasOptional = true;
    }
  }
  if (hasOptional) words.emplace_back("[OPTIONS]");
  words.push_back(OperandSynopsis(syntax));
  return JoinWords(words);
}

// The parts of the full synopsis after the command's name: each option, then the operand.
std::vector<std::string> SynopsisParts(const CommandSyntax& syntax) {
  std::vector<std::string> parts;
  for (const OptionSyntax& option : syntax.options) parts.push_back(OptionSynopsis(option));
  // An empty part would leave a stray blank in the usage text, so it is dropped here.
  if (std::string operand = OperandSynopsis(syntax); !operand.empty()) parts.push_back(std::move(operand));
  return parts;
}

std::string FullSynopsis(const CommandSyntax& syntax) {
  std::vector<std::string> words{std::string(syntax.name)};
  for (std::string& part : SynopsisParts(syntax)) words.push_back(std::move(part));
  return JoinWords(words);
}

// "Usage: PROGRAM NAME PARTS", continued under the first part where a line would pass the
// help's width; no part is split.
std::string UsageLines(std::string_view program, const CommandSyntax& syntax) {
  std::string text = "Usage: " + CommandName(program, syntax);
  const std::size_t indent = text.size() + 1;
  std::size_t lineStart = 0;
  for (const std::string& part : SynopsisParts(syntax)) {
    // The second condition holds only once the line has a part, so an overlong part never leaves a
    // line empty. With 60 characters on the line, a part of 19 makes exactly 80 and stays; one of
    // 20 wraps.
    if (text.size() - lineStart + 1 + part.size() > kHelpWidth && text.size() - lineStart > indent) {
      // One blank short of the indent, because each part brings its own leading blank. After
      // "Usage: zepbc check" (18 characters) that is 18 blanks.
      text += "\n" + std::string(indent - 1, ' ');
      lineStart = text.size() - (indent - 1);
    }
    text += " " + part;
  }
  return text + "\n";
}

std::size_t WidestLeft(const ColumnRows& rows) {
  std::size_t widest = 0;
  for (const auto& [left, right] : rows) widest = std::max(widest, left.size());
  return widest;
}

std::string FormatColumns(const ColumnRows& rows, std::size_t leftWidth) {
  // Taking the larger width lets a caller line up several tables, and keeps the subtraction below
  // from wrapping under zero.
  const std::size_t widest = std::max(leftWidth, WidestLeft(rows));
  std::string text;
  for (const auto& [left, right] : rows) {
    text += "  " + left + std::string(widest - left.size() + 2, ' ') + right + "\n";
  }
  return text;
}

std::string FormatHelp(std::string_view program, const CommandSyntax& syntax) {
  std::string text = UsageLines(program, syntax);
  text += std::string(syntax.description) + "\n\nOptions:\n";
  ColumnRows rows;
  for (const OptionSyntax& option : syntax.options) {
    std::string left(option.flag);
    // Shows the value's name, not its choices as the synopsis does, which keeps the left column
    // narrow.
    if (!option.valueName.empty()) left += (option.joined ? "=" : " ") + std::string(option.valueName);
    rows.emplace_back(std::move(left), std::string(option.help));
  }
  rows.emplace_back(std::string(kHelpRowText), std::string(kHelpRowMeaning));
  text += FormatColumns(rows);
  if (!syntax.notes.empty()) text += "\n" + std::string(syntax.notes);
  if (!syntax.exitCodes.empty()) {
    ColumnRows exits;
    for (const ExitCodeRow& exit : syntax.exitCodes) exits.emplace_back(std::to_string(exit.status), std::string(exit.meaning));
    text += "\nExit status:\n" + FormatColumns(exits);
  }
  return text;
}

std::string UsageErrorLine(std::string_view program, const CommandSyntax& syntax, std::string_view problem) {
  const std::string command = CommandName(program, syntax);
  // Starts from the program alone, since ShortSynopsis already begins with the command's name.
  return command + ": " + std::string(problem) + " (Usage: " + JoinWords(std::vector<std::string>{std::string(program), ShortSynopsis(syntax)}) +
         "; see '" + command + " --help')";
}

}  // namespace zepbc::base
