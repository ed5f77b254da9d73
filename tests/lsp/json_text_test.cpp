// The long lists written as JSON text directly: the same bytes Json's own writer gives for the
// same values, names escaped and converted to UTF-8, positions in the client's encoding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/json_rpc.h"
#include "lsp/language_features.h"
#include "lsp/text_document.h"

namespace zepbc::lsp {
namespace {

Json PositionOf(std::uint32_t line, std::uint32_t character) { return {{"line", line}, {"character", character}}; }

TEST(JsonTextTest, SymbolsAreWhatJsonWouldWrite) {
  // "é" is one byte to the compiler, two in UTF-8 and one UTF-16 unit.
  const TextDocument text("\xC3\xA9X: PRINT 1\nSUB S\"\\Q\nEND SUB\n", 1);
  const std::vector<assist::Symbol> symbols = {
      {"\xE9X", assist::SymbolKind::kLabel, {{0, 0}, {0, 3}}, {{0, 0}, {0, 2}}},
      {"S\"\\Q", assist::SymbolKind::kSub, {{1, 0}, {2, 7}}, {{1, 4}, {1, 8}}},
  };
  const Json expected = Json::array(
      {{{"name", "\xC3\xA9X"}, {"detail", "label"}, {"kind", 20},
        {"range", {{"start", PositionOf(0, 0)}, {"end", PositionOf(0, 3)}}},
        {"selectionRange", {{"start", PositionOf(0, 0)}, {"end", PositionOf(0, 2)}}}},
       {{"name", "S\"\\Q"}, {"detail", "SUB"}, {"kind", 12},
        {"range", {{"start", PositionOf(1, 0)}, {"end", PositionOf(2, 7)}}},
        {"selectionRange", {{"start", PositionOf(1, 4)}, {"end", PositionOf(1, 8)}}}}});
  const std::string written = DocumentSymbolsText({text, PositionEncoding::kUtf16}, symbols);
  EXPECT_EQ(written, Serialise(expected));
  EXPECT_EQ(DocumentSymbolsText({text, PositionEncoding::kUtf16}, {}), "[]");
  // In UTF-8 the label's end is a byte further.
  const Json utf8 = Json::parse(DocumentSymbolsText({text, PositionEncoding::kUtf8}, symbols));
  EXPECT_EQ(utf8[0]["range"]["end"], PositionOf(0, 4));
}

TEST(JsonTextTest, FoldingRangesAndTheResponseAreWhatJsonWouldWrite) {
  const std::vector<assist::FoldingRange> folds = {{0, 1, assist::FoldingKind::kIf}, {2, 6, assist::FoldingKind::kFor}};
  const std::string written = FoldingRangesText(folds);
  EXPECT_EQ(written, Serialise(Json::array({{{"startLine", 2}, {"endLine", 5}}})));  // nothing between 0 and 1
  for (const Json& id : {Json(7), Json("seven")}) {
    EXPECT_EQ(ResponseText(id, written), Serialise(ResponseMessage(id, Json::parse(written))));
  }
}

}  // namespace
}  // namespace zepbc::lsp
