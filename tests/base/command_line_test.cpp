// The argument parser and the help it prints, against a syntax made for the test.
#include "base/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zepbc::base {
namespace {

// The position is what Choice returns: 0 for red, 1 for green.
constexpr std::string_view kColours[] = {"red", "green"};
// Covers the kinds of option the parser knows: a required one with a value, one limited to choices
// and shown joined with "=", a switch with an empty value name, and one with a single dash.
constexpr OptionSyntax kOptions[] = {
    {.flag = "--port", .valueName = "DEVICE", .help = "the port", .required = true},
    {.flag = "--colour", .valueName = "C", .help = "a colour", .choices = kColours, .rejectText = "unknown colour", .joined = true},
    {.flag = "--loud", .valueName = "", .help = "a switch"},
    {.flag = "-o", .valueName = "OUT", .help = "an output"},
};
constexpr ExitCodeRow kExits[] = {{0, "fine"}, {2, "usage"}};
const CommandSyntax kSpec{.name = "paint",
                        .summary = "paints",
                        .description = "Paints FILE.",
                        .options = kOptions,
                        .operand = "FILE",
                        .exitCodes = kExits};

// The vector ends with this call, but the string literals its elements view last for the whole
// run.
Result<ParsedArguments> Parse(std::vector<std::string_view> args) { return ParseArguments(kSpec, args); }

TEST(CommandLine, ReadsValuesSwitchesChoicesAndOperands) {
  // Mixes both spellings, "--colour=green" and "--colour red"; the joined mark changes how help
  // shows an option, not which spelling is accepted.
  const Result<ParsedArguments> outcome = Parse({"--colour=green", "--port", "-x", "--loud", "-o", "out", "--colour", "red", "f"});
  ASSERT_TRUE(outcome.ok()) << outcome.message();
  const ParsedArguments& args = *outcome;
  // A value is taken as it is, also one that starts with "-"; the last one given counts.
  EXPECT_EQ(args.Value("--port"), "-x");
  // The index follows the last value given: red, not the earlier green.
  EXPECT_EQ(args.Choice("--colour"), 0u);
  EXPECT_EQ(args.Value("--colour"), "red");
  EXPECT_TRUE(args.Has("--loud"));
  EXPECT_EQ(args.Value("-o"), "out");
  EXPECT_EQ(args.operands(), std::vector<std::string_view>{"f"});
  EXPECT_FALSE(args.helpAsked);
  // Needs arguments of its own, since the switch was present above.
  EXPECT_FALSE(Parse({"--port", "p", "f"})->Has("--loud"));
}

TEST(CommandLine, RepeatedOptionKeepsEveryValueInOrder) {
  const Result<ParsedArguments> outcome = Parse({"--port", "a", "-o", "x", "--port=b", "--port", "a", "f"});
  ASSERT_TRUE(outcome.ok()) << outcome.message();
  // Duplicates stay, and the joined "--port=b" takes its place between the two separate ones.
  EXPECT_EQ(outcome->Values("--port"), (std::vector<std::string_view>{"a", "b", "a"}));
  EXPECT_EQ(outcome->Value("--port"), "a");
  EXPECT_EQ(outcome->Values("-o"), std::vector<std::string_view>{"x"});
  // An option that was not given yields an empty list, not an error.
  EXPECT_TRUE(outcome->Values("--colour").empty());
}

TEST(CommandLine, DoubleDashEndsTheOptions) {
  // After "--" even the help flag is plain text and fills the operand's place.
  const Result<ParsedArguments> outcome = Parse({"--port", "p", "--", "--help"});
  ASSERT_TRUE(outcome.ok()) << outcome.message();
  EXPECT_FALSE(outcome->helpAsked);
  EXPECT_EQ(outcome->operands(), std::vector<std::string_view>{"--help"});
  // A lone "-" is an operand.
  EXPECT_EQ(Parse({"--port", "p", "-"})->operands(), std::vector<std::string_view>{"-"});
}

TEST(CommandLine, HelpWinsOverEveryOtherProblem) {
  // Each case also breaks another rule: a missing port, two operands, an unknown colour, a port
  // without a value, an unknown option. In the fourth, "--help" stands where the port's value
  // belongs and still counts as help, whereas "-x" was taken as a value above.
  const std::vector<std::string_view> cases[] = {
      {"-h"}, {"f", "g", "--help"}, {"--colour=blue", "--help"}, {"--port", "--help"}, {"--quiet", "-h"}};
  for (const std::vector<std::string_view>& args : cases) {
    const Result<ParsedArguments> outcome = Parse(args);
    ASSERT_TRUE(outcome.ok()) << outcome.message();
    EXPECT_TRUE(outcome->helpAsked);
  }
}

TEST(CommandLine, ProblemsAreNamed) {
  // Each case is built to meet one message. An empty value after "=" counts as no value, and the
  // "=" spelling does not exist for a single-dash option, so "-o=x" is reported whole as unknown.
  const std::pair<std::vector<std::string_view>, std::string> cases[] = {
      {{"f"}, "--port DEVICE is required"},
      {{"--port", "p"}, "FILE is missing"},
      {{"--port", "p", "f", "g"}, "more than one FILE given"},
      {{"--port"}, "--port needs a value"},
      {{"--port=", "f"}, "--port needs a value"},
      {{"--port", "p", "--colour=blue", "f"}, "unknown colour 'blue'"},
      {{"--port", "p", "--loud=1", "f"}, "--loud takes no value"},
      {{"--port", "p", "--quiet", "f"}, "unknown option '--quiet'"},
      {{"--port", "p", "-o=x", "f"}, "unknown option '-o=x'"},
  };
  for (const auto& [args, problem] : cases) {
    const Result<ParsedArguments> outcome = Parse(args);
    EXPECT_FALSE(outcome.ok()) << problem;
    EXPECT_EQ(outcome.message(), problem);
  }
}

TEST(CommandLine, HelpAndUsageComeFromTheSpec) {
  // The short form spells out what is required and folds the rest into [OPTIONS]; the full form
  // lists every option.
  EXPECT_EQ(ShortSynopsis(kSpec), "paint --port DEVICE [OPTIONS] FILE");
  EXPECT_EQ(FullSynopsis(kSpec), "paint --port DEVICE [--colour=red|green] [--loud] [-o OUT] FILE");
  // "--port DEVICE" is the longest entry and sets the column where the help texts start. The "-h,
  // --help" line is added by the formatter and is not in kOptions.
  EXPECT_EQ(FormatHelp("tool", kSpec),
            "Usage: tool paint --port DEVICE [--colour=red|green] [--loud] [-o OUT] FILE\n"
            "Paints FILE.\n"
            "\n"
            "Options:\n"
            "  --port DEVICE  the port\n"
            "  --colour=C     a colour\n"
            "  --loud         a switch\n"
            "  -o OUT         an output\n"
            "  -h, --help     show this help\n"
            "\n"
            "Exit status:\n"
            "  0  fine\n"
            "  2  usage\n");
  // The error fits on one line and uses the short synopsis.
  EXPECT_EQ(UsageErrorLine("tool", kSpec, "FILE is missing"),
            "tool paint: FILE is missing (Usage: tool paint --port DEVICE [OPTIONS] FILE; see 'tool paint --help')");
}

}  // namespace
}  // namespace zepbc::base
