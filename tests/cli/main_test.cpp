// The command table: the summary, every command's help and usage errors, all generated from
// the rows, and the version.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "version.h"

namespace zepbc::cli {
namespace {

// Holds what one in-process run leaves behind: the status RunMain returned and the complete text
// of both output streams.
struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// Calls RunMain directly, without starting a process, so a crash in a command ends the whole test
// program. The arguments are views and are not copied here, so the text behind them must live
// until the call returns.
RunResult RunZepbc(std::vector<std::string_view> args) {
  std::string outText;
  std::string errText;
  TextOutput out(outText);
  TextOutput err(errText);
  CommandIo io{out, err};
  const int status = RunMain(args, io);
  // The texts are copied while out and err still exist, so all that a command prints must have
  // reached the strings by the time RunMain returns.
  return {status, outText, errText};
}

// "settings init" is given as two arguments.
std::vector<std::string_view> Words(std::string_view name) {
  // For "settings init" the first turn finds the space at 8, keeps "settings" and leaves "init";
  // the second finds no space, keeps all of "init" and empties the name, which ends the loop. An
  // empty name gives no words. The words are views into the caller's text.
  std::vector<std::string_view> words;
  while (!name.empty()) {
    const std::size_t space = name.find(' ');
    words.push_back(name.substr(0, space));
    name = space == std::string_view::npos ? std::string_view() : name.substr(space + 1);
  }
  return words;
}

// Both lists are taken by value, so the caller's stay as they were. The order matters:
// With(Words(name), {"--help"}) puts the flag after the command, With({"help"}, Words(name)) puts
// "help" before it.
std::vector<std::string_view> With(std::vector<std::string_view> words, std::vector<std::string_view> more) {
  words.insert(words.end(), more.begin(), more.end());
  return words;
}

TEST(ZepbcMain, HelpListsEveryCommandAndSucceeds) {
  const RunResult result = RunZepbc({"--help"});
  EXPECT_EQ(result.status, kExitOk);
  EXPECT_EQ(result.out, RunZepbc({"help"}).out);
  for (const CommandEntry& command : Commands()) {
    // The two spaces on both sides tie the match to a whole column, so a synopsis that is only the
    // beginning of a longer one is not taken for it.
    EXPECT_NE(result.out.find("  " + base::ShortSynopsis(*command.syntax) + "  "), std::string::npos)
        << command.syntax->name;
    EXPECT_NE(result.out.find(std::string(command.syntax->summary) + "\n"), std::string::npos) << command.syntax->name;
  }
}

TEST(ZepbcMain, EveryCommandsHelpComesFromItsRow) {
  // The expectations are read from the same rows that the help is made from, so a command added to
  // the table is tested without a change here.
  for (const CommandEntry& command : Commands()) {
    const base::CommandSyntax& syntax = *command.syntax;
    const RunResult result = RunZepbc(With(Words(syntax.name), {"--help"}));
    EXPECT_EQ(result.status, kExitOk) << syntax.name << ": " << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(result.out.starts_with("Usage: zepbc " + std::string(syntax.name))) << result.out;
    // `zepbc help CMD` and -h show the same text.
    EXPECT_EQ(RunZepbc(With({"help"}, Words(syntax.name))).out, result.out) << syntax.name;
    EXPECT_EQ(RunZepbc(With(Words(syntax.name), {"-h"})).out, result.out) << syntax.name;
    for (const base::OptionSyntax& option : syntax.options) {
      EXPECT_NE(result.out.find("  " + std::string(option.flag)), std::string::npos) << syntax.name << option.flag;
    }
    // With no exit codes the loop below would check nothing and still pass, so an empty list stops
    // the test first.
    ASSERT_FALSE(syntax.exitCodes.empty()) << syntax.name;
    EXPECT_NE(result.out.find("\nExit status:\n"), std::string::npos) << syntax.name;
    for (const base::ExitCodeRow& exit : syntax.exitCodes) {
      // The space after the number keeps status 1 from being found in a row for status 10.
      EXPECT_NE(result.out.find("  " + std::to_string(exit.status) + " "), std::string::npos) << syntax.name;
      EXPECT_NE(result.out.find(std::string(exit.meaning) + "\n"), std::string::npos) << syntax.name;
    }
  }
}

TEST(ZepbcMain, HelpIsShownWhereverItIsAsked) {
  // Not a file named --help: the help, from wherever among the arguments.
  const RunResult show = RunZepbc({"settings", "show", "--help"});
  EXPECT_EQ(show.status, kExitOk);
  EXPECT_TRUE(show.out.starts_with("Usage: zepbc settings show [--json] FILE.ini\n")) << show.out;
  // The help is given although a file name comes first, and a.bas need not exist for it.
  EXPECT_EQ(RunZepbc({"check", "a.bas", "--help"}).out, RunZepbc({"help", "check"}).out);
  // A group lists its subcommands.
  const RunResult group = RunZepbc({"settings", "--help"});
  EXPECT_EQ(group.status, kExitOk);
  // A group's usage line joins the names of its subcommands with "|"; each one's own synopsis
  // follows in the list below it.
  EXPECT_TRUE(group.out.starts_with("Usage: zepbc settings show|init|schema|get|set ...\n")) << group.out;
  EXPECT_NE(group.out.find("  init [OPTIONS] FILE.ini  "), std::string::npos) << group.out;
  EXPECT_EQ(RunZepbc({"help", "settings"}).out, group.out);
}

TEST(ZepbcMain, DoubleDashEndsTheOptions) {
  // After "--" even --help is a file name.
  const RunResult result = RunZepbc({"check", "--", "--help"});
  EXPECT_EQ(result.status, kExitUsage);
  EXPECT_EQ(result.out, "");
  // Only the text before the system's reason is compared. The test counts on the working folder
  // holding no file named --help.
  EXPECT_TRUE(result.err.starts_with("zepbc check: cannot read --help: ")) << result.err;
}

TEST(ZepbcMain, VersionHasTheGnuLayout) {
  const RunResult result = RunZepbc({"--version"});
  EXPECT_EQ(result.status, kExitOk);
  // Only the first line is fixed here; what follows it in the output is left open.
  const std::string first = result.out.substr(0, result.out.find('\n'));
  EXPECT_EQ(first, "zepbc (Tamsel BASIC Compiler) " + std::string(Version()));
  // With an empty version the comparison above would still hold, as both sides would end after the
  // space.
  EXPECT_FALSE(Version().empty());
}

TEST(ZepbcMain, UsageErrorsAreOneLineWithAPointerToTheHelp) {
  struct Case {
    std::vector<std::string_view> args;
    std::string line;  // the whole of stderr
  };
  // The prefix names as much of the command as was recognised: "zepbc settings init" for a bad
  // option value, "zepbc settings" for an unknown subcommand, plain "zepbc" for an unknown
  // command. In that last case there is no usage to quote, so the line points to the general help.
  const Case cases[] = {
      {{"check"}, "zepbc check: FILE is missing (Usage: zepbc check [OPTIONS] FILE; see 'zepbc check --help')\n"},
      {{"check", "--fast", "a.bas"},
       "zepbc check: unknown option '--fast' (Usage: zepbc check [OPTIONS] FILE; see 'zepbc check --help')\n"},
      {{"check", "--raw=yes", "a.bas"},
       "zepbc check: --raw takes no value (Usage: zepbc check [OPTIONS] FILE; see 'zepbc check --help')\n"},
      {{"compile", "a.bas", "-o"},
       "zepbc compile: -o needs a value (Usage: zepbc compile [OPTIONS] FILE; see 'zepbc compile --help')\n"},
      {{"dump", "a.zep", "b.zep"},
       "zepbc dump: more than one FILE.zep given (Usage: zepbc dump FILE.zep; see 'zepbc dump --help')\n"},
      {{"ports", "extra"}, "zepbc ports: unexpected argument 'extra' (Usage: zepbc ports; see 'zepbc ports --help')\n"},
      {{"download", "A.ZEP"},
       "zepbc download: --port DEVICE is required (Usage: zepbc download --port DEVICE [OPTIONS] FILE; see "
       "'zepbc download --help')\n"},
      {{"settings", "init", "--reader", "3", "a.ini"},
       "zepbc settings init: unknown reader type '3' (Usage: zepbc settings init [OPTIONS] FILE.ini; see "
       "'zepbc settings init --help')\n"},
      {{"settings"},
       "zepbc settings: missing subcommand (Usage: zepbc settings show|init|schema|get|set ...; see 'zepbc settings --help')\n"},
      {{"settings", "edit", "a.ini"},
       "zepbc settings: unknown subcommand 'edit' (Usage: zepbc settings show|init|schema|get|set ...; see 'zepbc settings "
       "--help')\n"},
      {{"help", "check", "extra"},
       "zepbc help: more than one COMMAND given (Usage: zepbc help [COMMAND ...]; see 'zepbc help --help')\n"},
      {{"help", "frobnicate"}, "zepbc: unknown command 'frobnicate' (see 'zepbc --help')\n"},
      {{"frobnicate"}, "zepbc: unknown command 'frobnicate' (see 'zepbc --help')\n"},
  };
  for (const Case& c : cases) {
    const RunResult result = RunZepbc(c.args);
    EXPECT_EQ(result.status, kExitUsage) << c.line;
    EXPECT_EQ(result.out, "");
    // The whole text is compared, so a second line or a missing line break fails as well.
    EXPECT_EQ(result.err, c.line);
  }
  // Without any argument the summary goes to stderr.
  const RunResult bare = RunZepbc({});
  // The same summary that --help prints with success on stdout counts as a usage error when
  // nothing was asked for.
  EXPECT_EQ(bare.status, kExitUsage);
  EXPECT_TRUE(bare.err.starts_with("Usage: zepbc COMMAND")) << bare.err;
}

}  // namespace
}  // namespace zepbc::cli
