// The language service through the protocol: each request kind on one program, with a
// Latin-1 character before the positions so that the UTF-8 units differ from the columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "lsp/support/lsp_client.h"

namespace zepbc::lsp {
namespace {

using testing::LspClient;

const std::string kUri = "untitled:features";
// The expected results below name these lines by number, so a line inserted here shifts them. A
// hex escape also takes in any hex digits that follow it; here a space or a quote ends each one.
const std::string kProgram =
    "' caf\xC3\xA9 counter\n"                 // 0
    "COUNT = 0\n"                              // 1
    "AGAIN:\n"                                 // 2
    "GOSUB SHOW\n"                             // 3
    "IF COUNT < 3 THEN GOTO AGAIN\n"           // 4
    "A$ = \"\xC3\xA9\" + LEFT$(B$, 2)\n"        // 5: LEFT$ is character 11, UTF-8 unit 12
    "FOR I = 1 TO 3\n"                         // 6
    "  PR\n"                                   // 7
    "NEXT\n"                                   // 8
    "END\n"                                    // 9
    "SUB SHOW\n"                               // 10
    "  PRINT COUNT\n"                          // 11
    "END SUB\n";                               // 12

// Builds the parameters for a request at one place in the program. Line and character count from
// zero, the character in units of the agreed encoding.
Json At(int line, int character) {
  return {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", line}, {"character", character}}}};
}

Json RangeOf(int line, int start, int end) {
  return {{"start", {{"line", line}, {"character", start}}}, {"end", {{"line", line}, {"character", end}}}};
}

class LanguageFeaturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // UTF-8 is the sole encoding offered, so all positions in these tests are byte offsets within
    // a line.
    client_.Initialize({{"general", {{"positionEncodings", {"utf-8"}}}},
                        {"textDocument", {{"completion", {{"completionItem", {{"snippetSupport", true}}}}}}}});
    client_.OpenDocument(kUri, kProgram);
    // A fatal failure here keeps the test body from running on a document that the server has not
    // checked.
    ASSERT_TRUE(client_.WaitForDiagnostics(kUri));
  }
  Json Result(std::string_view method, Json params) {
    Json response = client_.Request(method, std::move(params));
    // Needed for the cases that expect null: an error reply has no result, which would read as
    // null and pass unnoticed.
    EXPECT_FALSE(response.contains("error")) << response.dump();
    return response["result"];
  }
  LspClient client_;
};

Json Document() { return {{"textDocument", {{"uri", kUri}}}}; }

Json Location(const Json& range) { return {{"uri", kUri}, {"range", range}}; }

TEST_F(LanguageFeaturesTest, EachRequestKindAnswersInTheClientsUnits) {
  Json references = At(4, 24);
  references["context"] = {{"includeDeclaration", true}};
  struct Case {
    std::string method;
    Json params;
    Json expected;
  };
  const Case cases[] = {
      // "PR" typed on line 7: the word is replaced by the statement.
      {"textDocument/completion", At(7, 4),
       {{"isIncomplete", false},
        {"items",
         Json::array({{{"label", "PRINT"}, {"kind", 14}, {"detail", "statement"}, {"insertTextFormat", 1},
                       {"textEdit", {{"range", RangeOf(7, 2, 4)}, {"newText", "PRINT"}}}}})}}},
      // After the comma of LEFT$(B$, 2): the second argument; parameter labels as offsets.
      {"textDocument/signatureHelp", At(5, 21),
       {{"signatures",
         Json::array({{{"label", "LEFT$(string, number) -> string"},
                       {"documentation", "2 arguments"},
                       {"parameters", Json::array({{{"label", {6, 12}}, {"documentation", "string"}},
                                                   {{"label", {14, 20}}, {"documentation", "number"}}})}}})},
        {"activeSignature", 0},
        {"activeParameter", 1}}},
      // LEFT$ after "é": characters 11 to 16, UTF-8 units 12 to 17.
      {"textDocument/hover", At(5, 13),
       {{"contents", {{"kind", "plaintext"}, {"value", "LEFT$(string, number) -> string: function (2 arguments)"}}},
        {"range", RangeOf(5, 12, 17)}}},
      // (Json::array: a braced single Json would be taken as a copy of it.)
      {"textDocument/definition", At(4, 24), Json::array({Location(RangeOf(2, 0, 5))})},
      {"textDocument/references", references, Json::array({Location(RangeOf(2, 0, 5)), Location(RangeOf(4, 23, 28))})},
      {"textDocument/documentSymbol", Document(),
       Json::array({{{"name", "AGAIN"}, {"detail", "label"}, {"kind", 20}, {"range", RangeOf(2, 0, 6)},
         {"selectionRange", RangeOf(2, 0, 5)}},
        {{"name", "SHOW"}, {"detail", "SUB"}, {"kind", 12},
         {"range", {{"start", {{"line", 10}, {"character", 0}}}, {"end", {{"line", 12}, {"character", 7}}}}},
         {"selectionRange", RangeOf(10, 4, 8)}}})},
      // FOR..NEXT and SUB..END SUB; the closing lines stay visible.
      {"textDocument/foldingRange", Document(),
       Json::array({{{"startLine", 6}, {"endLine", 7}}, {{"startLine", 10}, {"endLine", 11}}})},
      // Nothing there: null, or an empty list.
      {"textDocument/hover", At(0, 4), nullptr},  // inside the comment
      {"textDocument/signatureHelp", At(1, 3), nullptr},
      {"textDocument/definition", At(1, 2), Json::array()},
  };
  for (const Case& c : cases) {
    // Several cases share a method, so the parameters are needed to tell which one failed.
    SCOPED_TRACE(c.method + " " + c.params.dump());
    // The whole JSON value is compared, so a field added to an answer fails here too.
    EXPECT_EQ(Result(c.method, c.params), c.expected);
  }
}

TEST_F(LanguageFeaturesTest, RequestsForUnknownDocumentsOrWithoutPositionsAreRefused) {
  Json unknown = At(0, 0);
  unknown["textDocument"]["uri"] = "untitled:never-opened";
  // Names the open document but gives no position, so the refusal can't come from the document.
  Json noPosition = Document();
  for (const std::string method : {"textDocument/completion", "textDocument/hover", "textDocument/definition",
                                   "textDocument/signatureHelp", "textDocument/references"}) {
    SCOPED_TRACE(method);
    // -32602 is the JSON-RPC code for invalid parameters.
    EXPECT_EQ(client_.Request(method, unknown)["error"]["code"], -32602);
    EXPECT_EQ(client_.Request(method, noPosition)["error"]["code"], -32602);
  }
  // Kept out of the loop because this request takes no position, which leaves the unknown document
  // as its one way to fail.
  EXPECT_EQ(client_.Request("textDocument/documentSymbol", {{"textDocument", {{"uri", "untitled:never-opened"}}}})["error"]["code"],
            -32602);
  // Positions beyond the text are clamped, as the protocol asks.
  EXPECT_EQ(Result("textDocument/hover", At(99, 99)), nullptr);
}

TEST(LanguageFeaturesSnippetsTest, SnippetsOnlyForClientsThatTakeThem) {
  for (const bool snippets : {true, false}) {
    SCOPED_TRACE(snippets);
    LspClient client;
    client.Initialize({{"textDocument", {{"completion", {{"completionItem", {{"snippetSupport", snippets}}}}}}}});
    // Three letters that begin WHILE, with the request placed right after them.
    client.OpenDocument(kUri, "WHI\n");
    const Json items = client.Request("textDocument/completion", At(0, 3))["result"]["items"];
    // Kind 15 marks a snippet in the protocol. The entry must be offered to both clients; what
    // differs is the form of its text.
    const auto snippet = std::find_if(items.begin(), items.end(), [](const Json& item) { return item["kind"] == 15; });
    ASSERT_NE(snippet, items.end()) << items.dump();
    const std::string text = (*snippet)["textEdit"]["newText"];
    // Format 2 tells the editor to expand placeholders, 1 to insert the text as it stands.
    EXPECT_EQ((*snippet)["insertTextFormat"], snippets ? 2 : 1);
    EXPECT_NE(text.find("WEND"), std::string::npos) << text;
    // Placeholders begin with a dollar sign. A client without snippet support would insert them
    // literally, so its text must hold none, while the snippet form must have at least one.
    EXPECT_EQ(text.find('$') == std::string::npos, !snippets) << text;
  }
}

}  // namespace
}  // namespace zepbc::lsp
