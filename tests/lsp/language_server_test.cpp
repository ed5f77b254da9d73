// `zepbc lsp` as an editor meets it: a process on pipes, spoken to in framed JSON-RPC.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lsp/document_uri.h"
#include "lsp/language_server.h"
#include "lsp/support/lsp_client.h"

namespace zepbc::lsp {
namespace {

using testing::LspClient;
using testing::ProcessRun;
using testing::RunZepbc;

// One error as `zepbc check --diagnostics=gcc` prints it ("FILE:LINE: error: MESSAGE"):
// 1-based line and message.
struct Entry {
  int line;
  std::string message;
  // Lets whole lists be compared with a single EXPECT_EQ.
  friend bool operator==(const Entry&, const Entry&) = default;
  // GoogleTest finds this operator when it prints a mismatch, so failures show line and message
  // instead of raw bytes.
  friend std::ostream& operator<<(std::ostream& out, const Entry& entry) {
    return out << entry.line << ": " << entry.message;
  }
};

// Turns the compiler's error output into entries, in the order printed. The known file name is cut
// off as a prefix instead of splitting at the first colon, as a path may contain colons itself.
std::vector<Entry> GccEntries(const std::string& err, const std::string& file) {
  std::vector<Entry> entries;
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    // Any other output fails the test but is skipped, so the remaining lines are still compared.
    if (!line.starts_with(file + ":")) {
      ADD_FAILURE() << "not a gcc line: " << line;
      continue;
    }
    const std::string rest = line.substr(file.size() + 1);
    const std::size_t separator = rest.find(": error: ");
    entries.push_back({std::stoi(rest.substr(0, separator)), rest.substr(separator + 9)});
  }
  return entries;
}

// The count of entries in the listing form (one line each).
std::size_t ListingCount(const std::string& err) { return static_cast<std::size_t>(std::count(err.begin(), err.end(), '\n')); }

// The server's diagnostics in the same form.
std::vector<Entry> DiagnosticEntries(const Json& published) {
  std::vector<Entry> entries;
  for (const Json& diagnostic : published["params"]["diagnostics"]) {
    // The protocol counts lines from 0 and the compiler from 1.
    entries.push_back({diagnostic["range"]["start"]["line"].get<int>() + 1, diagnostic["message"]});
  }
  return entries;
}

// In line order, as an editor lists them (the compiler lists structures left open last).
std::vector<Entry> ByLine(std::vector<Entry> entries) {
  // Stable, so several errors on one line keep the compiler's order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.line < b.line; });
  return entries;
}

class LanguageServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name go into the path, so tests running at the same time don't
    // share files.
    dir_ = std::filesystem::temp_directory_path() /
           ("zepbc-lsp-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so leftovers of an aborted run are cleared first.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = dir_ / name;
    // Binary mode keeps carriage returns and zero bytes as given. The stream is a temporary that
    // closes at the end of the statement, so the file is complete before another process reads it.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  std::string UriOf(const std::string& name) { return FileUriOf(dir_ / name); }

  std::filesystem::path dir_;
};

TEST_F(LanguageServerTest, InitializeAnnouncesExactlyWhatIsServed) {
  LspClient client;
  const Json response = client.Initialize();
  // Refers into the response above, which must therefore stay a named variable.
  const Json& result = response["result"];
  std::set<std::string> announced;
  for (const auto& [name, value] : result["capabilities"].items()) announced.insert(name);
  // Compared as an exact set: a newly served request kind has to be added here, and one that is
  // dropped is noticed.
  EXPECT_EQ(announced, (std::set<std::string>{"positionEncoding", "textDocumentSync", "completionProvider",
                                              "signatureHelpProvider", "hoverProvider", "definitionProvider",
                                              "referencesProvider", "documentSymbolProvider", "foldingRangeProvider"}));
  // No encoding was offered, so the protocol's default applies.
  EXPECT_EQ(result["capabilities"]["positionEncoding"], "utf-16");
  // Change kind 2 means incremental edits, which ChangesClearTheDiagnosticsAfterTypingPauses
  // relies on.
  EXPECT_EQ(result["capabilities"]["textDocumentSync"],
            Json::parse(R"({"openClose":true,"change":2,"save":{"includeText":false}})"));
  EXPECT_EQ(result["serverInfo"]["name"], "zepbc");
  EXPECT_EQ(client.Request("shutdown", nullptr)["result"], nullptr);
  client.Notify("exit", nullptr);
  // Exit after a shutdown request ends with status 0; LifecycleAndExitStatus covers the other ways
  // out.
  EXPECT_EQ(client.WaitForExit(), 0);
  // Read after the process has ended, when no more output can follow.
  EXPECT_EQ(client.StrayOutput(), "");
}

TEST_F(LanguageServerTest, PositionEncodingIsTheClientsFirstChoice) {
  struct Case {
    Json offered;
    std::string chosen;
  };
  // The offers are in the client's order of preference and the first one the server knows wins.
  // "utf-7" and the number 42 are passed over, so the entry behind them is chosen.
  const Case cases[] = {
      {Json(), "utf-16"},
      {Json::array({"utf-8", "utf-16"}), "utf-8"},
      {Json::array({"utf-32"}), "utf-32"},
      {Json::array({"utf-7", "utf-16"}), "utf-16"},
      {Json::array({42, "utf-8"}), "utf-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offered.dump());
    LspClient client;
    Json capabilities = Json::object();
    // The null case leaves the key out altogether, as a client does that says nothing about
    // encodings.
    if (!c.offered.is_null()) capabilities["general"]["positionEncodings"] = c.offered;
    EXPECT_EQ(client.Initialize(capabilities)["result"]["capabilities"]["positionEncoding"], c.chosen);
  }
}

TEST_F(LanguageServerTest, DiagnosticsAreTheCompilersListing) {
  struct Case {
    std::string name;
    std::string text;
    bool passOneErrors;  // `zepbc check` lists the same; else only `compile` sees them
  };
  // The label errors appear on compiling but not in a check, hence the false. The last text mixes
  // CRLF with a lone carriage return at its end, so compiler and server must agree on where lines
  // break.
  const Case cases[] = {
      {"syntax", "PRINT 1\nPRINT 1 2\n\nFOR I = 1 TO 2\n  THEN\n", true},
      {"nesting", "WHILE 1\nIF A THEN\nFOR I = 1 TO 3\nNEXT J\nELSE\nEND IF\n", true},
      {"labels", "GOTO Nowhere\nGOSUB 10\nA = 1\n", false},
      {"crlf", "A = 1\r\nB = \r\nC = 2\r", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Write(c.name + ".bas", c.text);
    // The output file goes into the test's own directory and is removed with it.
    const ProcessRun compile = RunZepbc({"compile", "--diagnostics=gcc", "-o", file + ".zep", file});
    const std::vector<Entry> compiled = GccEntries(compile.err, file);
    // Without this, an empty listing and an empty set of diagnostics would agree and the case
    // would prove nothing.
    ASSERT_FALSE(compiled.empty());
    // The listing form lists the same errors, one line each.
    EXPECT_EQ(ListingCount(RunZepbc({"compile", "-o", file + ".zep", file}).err), compiled.size());
    if (c.passOneErrors) {
      // Compared unsorted, so both commands must also list the errors in the same order.
      EXPECT_EQ(GccEntries(RunZepbc({"check", "--diagnostics=gcc", file}).err, file), compiled);
    }

    LspClient client;
    client.Initialize();
    // The server gets the same text as the file on disk, so the two results can be compared.
    client.OpenDocument(UriOf(c.name + ".bas"), c.text);
    const std::optional<Json> published = client.WaitForDiagnostics(UriOf(c.name + ".bas"));
    ASSERT_TRUE(published) << client.Log();
    // Sorting is applied to the compiler's side alone; the server must publish in line order by
    // itself.
    EXPECT_EQ(DiagnosticEntries(*published), ByLine(compiled));
    // The list names the document version it belongs to, so that an editor can tell whether it is
    // out of date.
    EXPECT_EQ((*published)["params"]["version"], 1);
    for (const Json& diagnostic : (*published)["params"]["diagnostics"]) {
      // Severity 1 is an error in the protocol.
      EXPECT_EQ(diagnostic["severity"], 1);
      EXPECT_EQ(diagnostic["source"], "zepbc");
    }
  }
}

TEST_F(LanguageServerTest, ADiagnosticSpansItsTokenOrMarksItsPlace) {
  LspClient client;
  client.Initialize({{"general", {{"positionEncodings", {"utf-8"}}}}});
  // "é" is two units in UTF-8: the "1" the parse stops at is character 12, units 13 to 14.
  // The FOR left open is marked at its keyword.
  // At a line's end the parse stops where the missing operand belongs: an empty range there,
  // so that the editors show the column the compiler knows, not the line's first.
  client.OpenDocument("untitled:1",
                      "  PRINT \"\xC3\xA9\" 1 2\n  FOR I = 1 TO 2\nDIM TOTAL&(3)\nPRINT \"Sum: \"; TOTAL&(1) +\n");
  const std::optional<Json> published = client.WaitForDiagnostics("untitled:1");
  ASSERT_TRUE(published);
  const Json& diagnostics = (*published)["params"]["diagnostics"];
  ASSERT_EQ(diagnostics.size(), 3u) << diagnostics.dump();
  EXPECT_EQ(diagnostics[0]["range"], Json::parse(R"({"start":{"line":0,"character":13},"end":{"line":0,"character":14}})"));
  EXPECT_EQ(diagnostics[1]["message"], "missing NEXT for the FOR on this line");
  EXPECT_EQ(diagnostics[1]["range"], Json::parse(R"({"start":{"line":1,"character":2},"end":{"line":1,"character":5}})"));
  EXPECT_EQ(diagnostics[2]["range"], Json::parse(R"({"start":{"line":3,"character":26},"end":{"line":3,"character":26}})"));
}

TEST_F(LanguageServerTest, ChangesClearTheDiagnosticsAfterTypingPauses) {
  LspClient client;
  client.Initialize();
  const std::string uri = "untitled:changes";
  client.OpenDocument(uri, "A = 1\nPRINT A B\n");
  ASSERT_EQ((*client.WaitForDiagnostics(uri))["params"]["diagnostics"].size(), 1u);

  // Five quick incremental edits delete " B" one character at a time and then type it
  // back and delete it again: one list follows, for the last version.
  const auto edit = [&](int version, int line, int from, int to, const std::string& text) {
    const Json range = {{"start", {{"line", line}, {"character", from}}}, {"end", {{"line", line}, {"character", to}}}};
    client.Notify("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", version}}},
                                             {"contentChanges", Json::array({{{"range", range}, {"text", text}}})}});
  };
  // In "PRINT A B" the B is character 8 and the space before it 7. The text shrinks to "PRINT A B"
  // without the B, then without the space, gets both back, and loses both at once through the
  // range 7 to 9.
  edit(2, 1, 8, 9, "");
  edit(3, 1, 7, 8, "");
  edit(4, 1, 7, 7, " B");
  edit(5, 1, 7, 9, "");
  // Changes no text but raises the version, so the list must carry 6 even though version 5 had the
  // same content.
  edit(6, 0, 0, 0, "");
  const std::optional<Json> cleared = client.WaitForDiagnostics(uri);
  ASSERT_TRUE(cleared);
  // A list published between the edits would arrive first and show a lower version here.
  EXPECT_EQ((*cleared)["params"]["version"], 6);
  // An explicit empty array is what makes an editor drop the old marks.
  EXPECT_EQ((*cleared)["params"]["diagnostics"], Json::array());

  // A full change brings an error back; closing clears the list.
  client.Notify("textDocument/didChange",
                {{"textDocument", {{"uri", uri}, {"version", 7}}}, {"contentChanges", Json::array({{{"text", "NEXT\n"}}})}});
  const std::optional<Json> again = client.WaitForDiagnostics(uri);
  ASSERT_TRUE(again);
  // The change had no range, so it replaced the whole text, and the error is on the first line.
  EXPECT_EQ(DiagnosticEntries(*again), (std::vector<Entry>{{1, "NEXT without FOR"}}));
  client.Notify("textDocument/didClose", {{"textDocument", {{"uri", uri}}}});
  // The server has to send this last empty list itself, or the marks would outlive the closed
  // document.
  EXPECT_EQ((*client.WaitForDiagnostics(uri))["params"]["diagnostics"], Json::array());
}

TEST_F(LanguageServerTest, TargetFromTheSettingsFileThenTheClientThenBirch) {
  // SET_TRIG2KEY is a keyword on Cedar only: elsewhere this is an assignment.
  const std::string program = "SET_TRIG2KEY = 1\n";
  Write("trig.bas", program);
  const auto errorsOf = [&](LspClient& client) {
    client.OpenDocument(UriOf("trig.bas"), program);
    const std::optional<Json> published = client.WaitForDiagnostics(UriOf("trig.bas"));
    return published ? (*published)["params"]["diagnostics"].size() : 99u;
  };
  {
    LspClient client;
    client.Initialize();
    EXPECT_EQ(errorsOf(client), 0u);
  }
  {
    LspClient client;
    client.Initialize(Json::object(), {{"target", "cedar"}});
    EXPECT_EQ(errorsOf(client), 1u);
  }
  std::string birchSettings(102, '\0');
  birchSettings[0] = 7;
  birchSettings[101] = 7;
  Write("trig.ini", birchSettings);
  LspClient client;
  client.Initialize(Json::object(), {{"target", "cedar"}});
  EXPECT_EQ(errorsOf(client), 0u);  // the settings file beside the program wins
  // A changed settings file counts at the next check.
  std::string cedarSettings(256, '\0');
  cedarSettings[0] = 9;
  Write("trig.ini", cedarSettings);
  client.Notify("textDocument/didSave", {{"textDocument", {{"uri", UriOf("trig.bas")}}}});
  const std::optional<Json> published = client.WaitForDiagnostics(UriOf("trig.bas"));
  ASSERT_TRUE(published);
  EXPECT_EQ((*published)["params"]["diagnostics"].size(), 1u);
  // An unreadable one is reported where the program starts, and the client's target used.
  Write("trig.ini", "short");
  client.Notify("textDocument/didSave", {{"textDocument", {{"uri", UriOf("trig.bas")}}}});
  const std::optional<Json> unreadable = client.WaitForDiagnostics(UriOf("trig.bas"));
  ASSERT_TRUE(unreadable);
  const std::string expected =
      "Can't open the settings file " + (dir_ / "trig.ini").string() + ": 5 bytes, too short for a settings file";
  ASSERT_EQ((*unreadable)["params"]["diagnostics"].size(), 2u);
  const std::string message = (*unreadable)["params"]["diagnostics"][0]["message"];
  EXPECT_EQ(message, expected);
  EXPECT_EQ((*unreadable)["params"]["diagnostics"][0]["range"]["start"]["line"], 0);
}

TEST_F(LanguageServerTest, MalformedInputIsAnsweredAndTheServerGoesOn) {
  struct Case {
    std::string bytes;
    std::optional<int> errorCode;  // nothing: no answer (a notification)
    Json id;
  };
  const auto frame = [](const std::string& body) { return base::FrameMessage(body); };
  // A million arrays nested: 2 MB that once overflowed the stack, wherever they stood.
  const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
  const Case cases[] = {
      {frame(R"({"jsonrpc":"2.0","id":1,"method":"shutdown","params":)" + deep + "}"), -32700, nullptr},
      {frame(R"({"jsonrpc":"2.0","id":)" + deep + R"(,"method":"shutdown"})"), -32700, nullptr},
      {frame(R"({"jsonrpc":)" + deep + R"(,"method":"exit"})"), -32700, nullptr},
      // Brackets inside strings are text, not nesting.
      {frame(R"({"jsonrpc":"2.0","id":2,"method":"marker/)" + deep + R"("})"), -32601, 2},
      {"garbage\r\n\r\n", -32700, nullptr},
      {"Content-Length: x\r\n\r\n", -32700, nullptr},
      {frame("{not json"), -32700, nullptr},
      {frame("\"\xFF\xFE\""), -32700, nullptr},  // not UTF-8
      {frame("[1,2]"), -32600, nullptr},
      {frame(R"({"jsonrpc":"1.0","id":5,"method":"shutdown"})"), -32600, 5},
      {frame(R"({"jsonrpc":"2.0","id":6,"method":7})"), -32600, 6},
      {frame(R"({"jsonrpc":"2.0","id":{"x":1},"method":"shutdown"})"), -32600, nullptr},
      {frame(R"({"jsonrpc":"2.0","id":"seven","method":"textDocument/unknown"})"), -32601, "seven"},
      {frame(R"({"jsonrpc":"2.0","id":8,"method":"initialize","params":{}})"), -32600, 8},  // twice
      {frame(R"({"jsonrpc":"2.0","method":"textDocument/unknown","params":{}})"), std::nullopt, nullptr},
      {frame(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":7}})"), std::nullopt, nullptr},
      {frame(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"untitled:none"},"contentChanges":[]}})"),
       std::nullopt, nullptr},
      {frame(R"({"jsonrpc":"2.0","id":9,"result":null})"), std::nullopt, nullptr},  // a response to nothing
      // Two lengths: neither is believed, the body goes with its header (and what follows up
      // to the next header, so this case comes last).
      {"Content-Length: 2\r\nContent-Length: 47\r\n\r\n" + std::string(R"({"jsonrpc":"2.0","id":3,"method":"shutdown"})"),
       -32700, nullptr},
  };
  LspClient client;
  client.Initialize();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    client.SendBytes(c.bytes);
    // A marker request behind each case: its answer comes after the case's, if any.
    const Json marker = client.Request("marker/unknown", nullptr);
    EXPECT_EQ(marker["error"]["code"], -32601);
  }
  // The same cases one by one, reading each answer.
  for (const Case& c : cases) {
    if (!c.errorCode) continue;
    SCOPED_TRACE(c.bytes);
    client.SendBytes(c.bytes);
    const std::optional<Json> answer = client.WaitFor([](const Json& message) { return message.contains("error"); });
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["error"]["code"], *c.errorCode);
    EXPECT_EQ((*answer)["id"], c.id);
  }
  EXPECT_EQ(client.Request("shutdown", nullptr)["result"], nullptr);
  EXPECT_EQ(client.StrayOutput(), "");
  EXPECT_EQ(client.CloseInputAndWait(), 0);
}

// Positions and versions are the protocol's 32-bit integers: anything else is refused, never
// wrapped (2^32 once answered for line 0 and an edit landed there; 1e300 was undefined).
TEST_F(LanguageServerTest, PositionsAndVersionsOutOfRangeAreInvalidParams) {
  LspClient client;
  client.Initialize();
  const std::string uri = "untitled:positions";
  client.OpenDocument(uri, "TOTAL = 1\nPRINT TOTAL\n");
  ASSERT_EQ((*client.WaitForDiagnostics(uri))["params"]["diagnostics"], Json::array());
  const auto at = [&](Json line, Json character) {
    return Json{{"textDocument", {{"uri", uri}}}, {"position", {{"line", line}, {"character", character}}}};
  };
  const Json refused[] = {4294967296.0, Json(std::uint64_t{1} << 32), -1, Json(std::int64_t{-4294967296}),
                          1e300, 2147483648u, 0.5, "0", nullptr, Json(std::uint64_t{18446744073709551615u})};
  for (const Json& number : refused) {
    SCOPED_TRACE(number.dump());
    EXPECT_EQ(client.Request("textDocument/hover", at(number, 0))["error"]["code"], -32602);
    EXPECT_EQ(client.Request("textDocument/hover", at(0, number))["error"]["code"], -32602);
  }
  // The largest position is one: clamped to the document as the protocol says.
  EXPECT_FALSE(client.Request("textDocument/hover", at(2147483647, 2147483647)).contains("error"));
  EXPECT_EQ(client.Request("textDocument/hover", at(0, 2))["result"]["range"]["start"]["line"], 0);

  // An edit at such a position changes nothing; nor does a version that is no integer.
  const Json range = {{"start", {{"line", std::uint64_t{1} << 32}, {"character", 0}}},
                      {"end", {{"line", std::uint64_t{1} << 32}, {"character", 0}}}};
  client.Notify("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", 2}}},
                                           {"contentChanges", Json::array({{{"range", range}, {"text", "NEXT\n"}}})}});
  client.Notify("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", 1e300}}},
                                           {"contentChanges", Json::array({{{"text", "NEXT\n"}}})}});
  client.Notify("textDocument/didSave", {{"textDocument", {{"uri", uri}}}});
  const std::optional<Json> published = client.WaitForDiagnostics(uri);
  ASSERT_TRUE(published);
  EXPECT_EQ((*published)["params"]["version"], 1);
  EXPECT_EQ((*published)["params"]["diagnostics"], Json::array());
  // A document opened with such a version is not opened.
  client.Send({{"jsonrpc", "2.0"},
               {"method", "textDocument/didOpen"},
               {"params", {{"textDocument", {{"uri", "untitled:v"}, {"languageId", "b"}, {"version", 1e300}, {"text", ""}}}}}});
  EXPECT_EQ(client.Request("textDocument/documentSymbol", {{"textDocument", {{"uri", "untitled:v"}}}})["error"]["code"],
            -32602);
  EXPECT_NE(client.Log().find("is not an integer from"), std::string::npos) << client.Log();
}

// A didChange applies all of its changes or none: a malformed second change once left the
// first applied under the old version, so the server's text no longer was the client's.
TEST_F(LanguageServerTest, ADidChangeAppliesAllOfItsChangesOrNone) {
  LspClient client;
  client.Initialize();
  const std::string uri = "untitled:atomic";
  client.OpenDocument(uri, "A = 1\n");
  ASSERT_EQ((*client.WaitForDiagnostics(uri))["params"]["diagnostics"], Json::array());
  const Json start = {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 0}}}};
  const Json malformed[] = {
      {{"range", {{"start", {{"line", "x"}}}}}, {"text", "B"}},
      {{"range", start}, {"text", 7}},
      {{"range", start}},
      "not a change",
  };
  for (const Json& second : malformed) {
    SCOPED_TRACE(second.dump());
    client.Notify("textDocument/didChange",
                  {{"textDocument", {{"uri", uri}, {"version", 2}}},
                   {"contentChanges", Json::array({{{"range", start}, {"text", "NEXT\n"}}, second})}});
    // Nothing is checked or published for a version the server does not have.
    EXPECT_TRUE(client.Drain(std::chrono::milliseconds(400)).empty());
  }
  client.Notify("textDocument/didSave", {{"textDocument", {{"uri", uri}}}});
  const std::optional<Json> published = client.WaitForDiagnostics(uri);
  ASSERT_TRUE(published);
  EXPECT_EQ((*published)["params"]["version"], 1);
  EXPECT_EQ((*published)["params"]["diagnostics"], Json::array());  // no "NEXT without FOR"
  EXPECT_NE(client.Log().find("textDocument/didChange: "), std::string::npos) << client.Log();
  // The next good change applies as usual.
  client.Notify("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", 3}}},
                                           {"contentChanges", Json::array({{{"range", start}, {"text", "NEXT\n"}}})}});
  const std::optional<Json> changed = client.WaitForDiagnostics(uri);
  ASSERT_TRUE(changed);
  EXPECT_EQ((*changed)["params"]["version"], 3);
  EXPECT_EQ(DiagnosticEntries(*changed), (std::vector<Entry>{{1, "NEXT without FOR"}}));
}

// After GOSUB, GOTO or in an ON list, digits typed are the start of a line-number label.
TEST_F(LanguageServerTest, LineNumberLabelsAreCompletedFromTheirDigits) {
  LspClient client;
  client.Initialize();
  const std::string uri = "untitled:labels";
  client.OpenDocument(uri, "TOTAL = 1\n900 PRINT TOTAL\n100 RETURN\nGOSUB 9\nON TOTAL GOTO 100, 9\n");
  const auto labelsAt = [&](int line, int character) {
    const Json result = client.Request("textDocument/completion", {{"textDocument", {{"uri", uri}}},
                                                                   {"position", {{"line", line}, {"character", character}}}})["result"];
    std::vector<std::string> labels;
    for (const Json& item : result["items"]) labels.push_back(item["label"]);
    return std::pair{labels, result["items"].empty() ? Json() : result["items"][0]["textEdit"]["range"]};
  };
  const auto [afterGosub, replaced] = labelsAt(3, 7);
  EXPECT_EQ(afterGosub, std::vector<std::string>{"900"});
  EXPECT_EQ(replaced, Json::parse(R"({"start":{"line":3,"character":6},"end":{"line":3,"character":7}})"));
  EXPECT_EQ(labelsAt(4, 20).first, std::vector<std::string>{"900"});
}

TEST_F(LanguageServerTest, LifecycleAndExitStatus) {
  {
    LspClient client;  // requests before initialize are refused; exit without shutdown is 1
    // -32002 is the protocol's code for a server that is not initialized yet.
    EXPECT_EQ(client.Request("shutdown", nullptr)["error"]["code"], -32002);
    client.Notify("exit", nullptr);
    EXPECT_EQ(client.WaitForExit(), 1);
  }
  {
    LspClient client;  // after shutdown only exit counts
    client.Initialize();
    client.Request("shutdown", nullptr);
    // The first shutdown was accepted, so a second one is an invalid request.
    EXPECT_EQ(client.Request("shutdown", nullptr)["error"]["code"], -32600);
    client.OpenDocument("untitled:late", "NEXT\n");
    // This text would normally bring one error. The wait gives a late list time to arrive, so
    // silence means that the document was ignored.
    EXPECT_TRUE(client.Drain(std::chrono::milliseconds(500)).empty());
    client.Notify("exit", nullptr);
    // Status 0, because the refused requests after the shutdown don't undo it.
    EXPECT_EQ(client.WaitForExit(), 0);
  }
  {
    LspClient client;  // a client that closes the input ends the server
    client.Initialize();
    // The input ended without a shutdown request, which counts as an abnormal end.
    EXPECT_EQ(client.CloseInputAndWait(), 1);
  }
}

TEST_F(LanguageServerTest, ADocumentBeyondTheLimitIsRefusedAndTheServerGoesOn) {
  LspClient client;
  client.Initialize();
  // Written as bytes: building a 64 MiB JSON value in the test would take longer than the
  // server's work. Parsing it still takes a while in a sanitizer build.
  client.SendBytes(base::FrameMessage(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":)"
                                R"({"uri":"untitled:huge","languageId":"b","version":1,"text":")" +
                                std::string((64u << 20) + 1, 'A') + R"("}}})"));
  const std::optional<Json> shown = client.WaitFor(
      [](const Json& message) { return message.value("method", "") == "window/showMessage"; }, std::chrono::seconds(100));
  ASSERT_TRUE(shown);
  EXPECT_NE((*shown)["params"]["message"].get<std::string>().find("too large"), std::string::npos);
  client.OpenDocument("untitled:small", "NEXT\n");
  const std::optional<Json> published = client.WaitForDiagnostics("untitled:small");
  ASSERT_TRUE(published);
  EXPECT_EQ((*published)["params"]["diagnostics"].size(), 1u);
  EXPECT_NE(client.Log().find("too large"), std::string::npos);
}

// The same limit in process, small enough to reach by an edit as well as by opening.
class RecordingSink final : public MessageSink {
 public:
  // Parses each body on arrival, so the test can look at fields; a body that is not valid JSON
  // would throw here.
  void Send(const std::string& body) override { messages.push_back(Json::parse(body)); }
  std::vector<Json> messages;
};

TEST(LanguageServerLimitTest, AnEditBeyondTheLimitClosesTheDocument) {
  RecordingSink sink;
  std::ostringstream log;
  // The last argument is the size limit in bytes, 16 here.
  LanguageServer server(sink, log, 16);
  // The server is told the time by its caller, so the test can move the clock without sleeping.
  const auto now = LanguageServer::Clock::now();
  // Passes the bare JSON body, as the framing with Content-Length is already removed at this
  // level.
  const auto send = [&](const Json& message) { server.HandleFrame({message.dump(), std::nullopt}, now); };
  send({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", Json::object()}});
  const auto open = [&](const std::string& uri, const std::string& text) {
    send({{"jsonrpc", "2.0"},
          {"method", "textDocument/didOpen"},
          {"params", {{"textDocument", {{"uri", uri}, {"languageId", "b"}, {"version", 1}, {"text", text}}}}}});
  };
  // One byte over the limit is refused on opening, while the next document has exactly 16 bytes
  // and is accepted.
  open("untitled:big", std::string(17, 'A'));
  open("untitled:fits", std::string(16, 'A'));
  // Replaces the accepted text with 17 bytes. The server can't go on with the old text, which
  // would no longer match the editor's, so it lets the document go.
  send({{"jsonrpc", "2.0"},
        {"method", "textDocument/didChange"},
        {"params", {{"textDocument", {{"uri", "untitled:fits"}, {"version", 2}}},
                    {"contentChanges", Json::array({{{"text", std::string(17, 'B')}}})}}}});
  send({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "textDocument/hover"},
        {"params", {{"textDocument", {{"uri", "untitled:fits"}}}, {"position", {{"line", 0}, {"character", 0}}}}}});
  // An hour ahead of every event, so a check still waiting for a typing pause would run now and
  // add its list to the messages.
  server.RunDueChecks(now + std::chrono::hours(1));

  std::vector<std::string> shown;
  for (const Json& message : sink.messages) {
    if (message.value("method", "") == "window/showMessage") shown.push_back(message["params"]["message"]);
  }
  // One message for the refused opening and one for the edit; the document of exactly 16 bytes
  // caused none when it was opened.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("untitled:big is too large (17 bytes; at most 16)"), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find("untitled:fits is too large"), std::string::npos) << shown[1];
  // Neither is kept: the request finds no document and no check is left to publish.
  EXPECT_EQ(sink.messages.back()["error"]["code"], -32602);
  EXPECT_EQ(server.NextCheckDue(), std::nullopt);
}

// An in-process server with one document, answering requests by id.
class InProcessServer {
 public:
  explicit InProcessServer(const std::string& text) {
    Send({{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", Json::object()}});
    Send({{"jsonrpc", "2.0"},
          {"method", "textDocument/didOpen"},
          {"params", {{"textDocument", {{"uri", kUri}, {"languageId", "b"}, {"version", 1}, {"text", text}}}}}});
  }
  void Send(const Json& message) { server_.HandleFrame({message.dump(), std::nullopt}, now_); }
  Json Result(std::string_view method, Json params) {
    params["textDocument"] = {{"uri", kUri}};
    Send({{"jsonrpc", "2.0"}, {"id", ++id_}, {"method", method}, {"params", params}});
    return sink_.messages.back().value("result", Json());
  }

  static constexpr std::string_view kUri = "untitled:edited";

 private:
  RecordingSink sink_;
  std::ostringstream log_;
  LanguageServer server_{sink_, log_};
  LanguageServer::Clock::time_point now_ = LanguageServer::Clock::now();
  int id_ = 0;
};

// What the server keeps of a document between edits follows every didChange: after each of
// many edits (line breaks of every kind made, split and joined, structures and labels typed
// and taken out), the outline, the folding ranges and completion are what a server opened on
// the edited text answers.
TEST(LanguageServerEditTest, AnswersAfterEditsAreTheAnswersForTheTextOpenedAfresh) {
  const std::string pieces[] = {"\r", "\n", "\r\n", "FOR I = 1 TO 2", "NEXT", "SUB S", "END SUB", "IF A THEN",
                                "END IF", "L1:", "20 ", "GOSUB ", "  ", "\t", "total", "T$ = \"\xC3\xA9\"", "x", ""};
  std::mt19937 random(15);
  // The text the client holds, edited as the server is told (TextDocument reads edits as a
  // fresh text would be read).
  TextDocument text("L0:\r\nFOR I = 1 TO 3\r\n  A = A + 1\r\nNEXT\r\nGOSUB L0\r\n", 1);
  InProcessServer edited(text.Text());
  // The first answers make the server keep what it derives; the edits then update it.
  edited.Result("textDocument/documentSymbol", Json::object());
  for (int version = 2; version < 400; ++version) {
    const auto lineCount = static_cast<std::uint32_t>(text.LineCount() + 1);
    const auto at = [&] { return Position{static_cast<std::uint32_t>(random() % lineCount), static_cast<std::uint32_t>(random() % 12)}; };
    const auto json = [](const Position& p) { return Json{{"line", p.line}, {"character", p.character}}; };
    Range range{at(), at()};
    std::string insert;
    for (auto count = random() % 3; count > 0; --count) insert += pieces[random() % std::size(pieces)];
    if (text.Text().size() > 600) range = Range{{0, 0}, {8, 0}};
    edited.Send({{"jsonrpc", "2.0"},
                 {"method", "textDocument/didChange"},
                 {"params", {{"textDocument", {{"uri", InProcessServer::kUri}, {"version", version}}},
                             {"contentChanges", Json::array({{{"range", {{"start", json(range.start)}, {"end", json(range.end)}}},
                                                              {"text", insert}}})}}}});
    text.Replace(range, insert, PositionEncoding::kUtf16);
    const Json position = json(at());
    const Json symbols = edited.Result("textDocument/documentSymbol", Json::object());
    const Json folds = edited.Result("textDocument/foldingRange", Json::object());
    const Json completion = edited.Result("textDocument/completion", {{"position", position}});
    InProcessServer fresh(text.Text());
    ASSERT_EQ(symbols, fresh.Result("textDocument/documentSymbol", Json::object())) << "version " << version;
    ASSERT_EQ(folds, fresh.Result("textDocument/foldingRange", Json::object())) << "version " << version;
    ASSERT_EQ(completion, fresh.Result("textDocument/completion", {{"position", position}})) << "version " << version;
  }
}

}  // namespace
}  // namespace zepbc::lsp
