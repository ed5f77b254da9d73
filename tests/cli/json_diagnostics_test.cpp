// --diagnostics=json: one array of records on stderr, the same errors the other forms print.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "cli/command.h"
#include "common/file_names.h"
#include "support/command_runner.h"

namespace zepbc::cli {
namespace {

using nlohmann::json;
using testing::CommandRun;
using testing::Zepbc;

class JsonDiagnosticsTest : public testing::ScratchFolderTest {};

// (line, message) of each "FILE:LINE: error: MESSAGE" line.
std::vector<std::pair<int, std::string>> GccEntries(const std::string& err, const std::string& file) {
  std::vector<std::pair<int, std::string>> entries;
  std::size_t start = 0;
  while (start < err.size()) {
    const std::size_t end = err.find('\n', start);
    const std::string line = err.substr(start + file.size() + 1, end - start - file.size() - 1);
    const std::size_t colon = line.find(": error: ");
    entries.emplace_back(std::stoi(line.substr(0, colon)), line.substr(colon + 9));
    start = end + 1;
  }
  return entries;
}

TEST_F(JsonDiagnosticsTest, RecordsCarryFileLineColumnsSeverityAndMessage) {
  const std::string program = Write("p.bas", "A = 1\nPRINT 1 2\nFOR I = 1 TO 3\nX = \n");
  for (const std::string_view command : {"check", "compile"}) {
    SCOPED_TRACE(command);
    const CommandRun run = Zepbc({command, "--diagnostics=json", program});
    EXPECT_EQ(run.status, kExitProgramErrors);
    EXPECT_EQ(run.out, "");
    ASSERT_TRUE(run.err.ends_with("]\n")) << run.err;
    const json records = json::parse(run.err);
    ASSERT_EQ(records.size(), 3u) << run.err;
    // The stray "2" on line 2, columns 9 to 10 (1-based, end one past the last).
    EXPECT_EQ(records[0], json::parse(R"({"file":)" + json(program).dump() +
                                      R"(,"line":2,"column":9,"endColumn":10,"severity":"error","message":"Syntax error."})"));
    EXPECT_EQ(records[1]["line"], 4);
    EXPECT_EQ(records[1]["message"], "Not a numeric expression.");
    // The FOR left open: the line of its statement, no columns.
    EXPECT_EQ(records[2], json::parse(R"({"file":)" + json(program).dump() +
                                      R"(,"line":3,"severity":"error","message":"missing NEXT for the FOR on this line"})"));
  }
}

TEST_F(JsonDiagnosticsTest, TheSameErrorsAsTheGccForm) {
  struct Case {
    std::string name;
    std::string text;
    std::string command;
  };
  const Case cases[] = {
      {"nested", "SUB S\nWHILE A = 1\nIF A = 1 THEN\nNEXT J\nELSE\nELSE\n", "check"},
      {"labels", "GOTO Nowhere\nGOSUB 10\n", "compile"},  // only the second pass sees these
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string program = Write(c.name + ".bas", c.text);
    const CommandRun gcc = Zepbc({c.command, "--diagnostics=gcc", program});
    const CommandRun run = Zepbc({c.command, "--diagnostics=json", program});
    EXPECT_EQ(run.status, gcc.status);
    std::vector<std::pair<int, std::string>> fromJson;
    for (const json& record : json::parse(run.err)) fromJson.emplace_back(record["line"], record["message"]);
    EXPECT_EQ(fromJson, GccEntries(gcc.err, program));
    EXPECT_FALSE(fromJson.empty());
  }
}

TEST_F(JsonDiagnosticsTest, CleanProgramsAndOddFileNames) {
  // No errors: nothing on stderr, the statistics as always.
  const CommandRun clean = Zepbc({"check", "--diagnostics=json", Write("ok.bas", "A = 1\n")});
  EXPECT_EQ(clean.status, kExitOk);
  EXPECT_EQ(clean.err, "");
  // A name with a quote and a byte that is no UTF-8 still gives valid JSON.
  if (zepbc::testing::kWindowsFileNames) GTEST_SKIP() << "Windows file names hold no quote and only UTF-16";
  const std::string odd = Write("say \"hi\" \xE9.bas", "NEXT\n");
  const CommandRun run = Zepbc({"check", "--diagnostics=json", odd});
  const json records = json::parse(run.err);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NE(records[0]["file"].get<std::string>().find("say \"hi\" \xEF\xBF\xBD.bas"), std::string::npos);
}

}  // namespace
}  // namespace zepbc::cli
