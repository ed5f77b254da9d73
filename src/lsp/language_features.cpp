/*
 * Converts between the language service's values and the protocol's JSON. Positions from the
 * client are clamped and turned into byte columns on the way in; on the way out, ranges are
 * counted again in the client's encoding and texts become UTF-8. Most answers are built as Json
 * values, but document symbols and folding ranges are written straight to text by a small builder
 * that must keep the member order and spacing of Json's own output. Nothing is kept between calls:
 * the document and encoding come in with the context.
 */
#include "lsp/language_features.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <string>

#include "lsp/json_rpc.h"

namespace zepbc::lsp {

namespace {

// The protocol's numbers for the service's kinds, one row each.
struct CompletionKindRow {
  assist::CompletionKind kind;
  int protocolKind;
};
constexpr std::array kCompletionKinds = {
    CompletionKindRow{assist::CompletionKind::kStatement, 14},  // Keyword
    CompletionKindRow{assist::CompletionKind::kFunction, 3},    // Function
    CompletionKindRow{assist::CompletionKind::kKeyword, 14},    // Keyword
    CompletionKindRow{assist::CompletionKind::kVariable, 6},    // Variable
    CompletionKindRow{assist::CompletionKind::kLabel, 18},      // Reference
    CompletionKindRow{assist::CompletionKind::kSnippet, 15},    // Snippet
};

struct SymbolKindRow {
  assist::SymbolKind kind;
  int protocolKind;
  std::string_view detail;
};
constexpr std::array kSymbolKinds = {
    SymbolKindRow{assist::SymbolKind::kLabel, 20, "label"},                // Key
    SymbolKindRow{assist::SymbolKind::kLineLabel, 16, "line-number label"},  // Number
    SymbolKindRow{assist::SymbolKind::kSub, 12, "SUB"},                    // Function
};

constexpr int kInsertPlainText = 1;
constexpr int kInsertSnippet = 2;

// Finds the table row for a kind by linear search. The result is dereferenced without an end test,
// so a kind passed here must have a row: a new enumerator needs its row in the table at the same
// time.
template <typename Rows, typename Kind>
const auto& RowOf(const Rows& rows, Kind kind) {
  return *std::ranges::find(rows, kind, &Rows::value_type::kind);
}

Json PositionJson(const Position& position) { return {{"line", position.line}, {"character", position.character}}; }

// Negative lines and columns become 0 before the cast to size_t, which would turn -1 into a huge
// number.
Position ClientPosition(const FeatureContext& context, const assist::Position& position) {
  return context.text.PositionOf(static_cast<std::size_t>(std::max(position.line, 0)),
                                 static_cast<std::size_t>(std::max(position.column, 0)), context.encoding);
}

}  // namespace

assist::Position ServicePosition(const FeatureContext& context, const Position& position) {
  // Relies on the text having at least one line, since the count is unsigned and 0 - 1 would wrap.
  const std::size_t lastLine = context.text.LineCount() - 1;
  const Position clamped{std::min<std::uint32_t>(position.line, static_cast<std::uint32_t>(lastLine)),
                         position.line > lastLine ? static_cast<std::uint32_t>(-1) : position.character};
  return {static_cast<std::int32_t>(clamped.line),
          static_cast<std::int32_t>(context.text.ColumnOf(clamped, context.encoding))};
}

Json RangeJson(const FeatureContext& context, const assist::Range& range) {
  return {{"start", PositionJson(ClientPosition(context, range.start))},
          {"end", PositionJson(ClientPosition(context, range.end))}};
}

Json DiagnosticsJson(const FeatureContext& context, const std::vector<assist::Diagnostic>& diagnostics) {
  Json list = Json::array();
  for (const assist::Diagnostic& diagnostic : diagnostics) {
    list.push_back({{"range", RangeJson(context, diagnostic.range)},
                    {"severity", static_cast<int>(diagnostic.severity)},
                    {"source", "zepbc"},
                    {"message", Latin1ToUtf8(diagnostic.message)}});
  }
  return list;
}

Json CompletionJson(const FeatureContext& context, const assist::CompletionList& list, bool snippets) {
  Json items = Json::array();
  // All items replace the same range, so it is converted once, outside the loop.
  const Json replace = RangeJson(context, list.replace);
  for (const assist::CompletionItem& item : list.items) {
    const bool asSnippet = item.isSnippet && snippets;
    // For a client without snippet support the placeholders are resolved to plain text here, and
    // the format below then says plain text. The two choices must agree, or the client would
    // insert snippet syntax literally.
    const std::string text = item.isSnippet && !snippets ? assist::PlainInsertText(item.insertText).text : item.insertText;
    items.push_back({{"label", Latin1ToUtf8(item.label)},
                     {"kind", RowOf(kCompletionKinds, item.kind).protocolKind},
                     {"detail", Latin1ToUtf8(item.detail)},
                     {"insertTextFormat", asSnippet ? kInsertSnippet : kInsertPlainText},
                     {"textEdit", {{"range", replace}, {"newText", Latin1ToUtf8(text)}}}});
  }
  return {{"isIncomplete", false}, {"items", items}};
}

Json SignatureHelpJson(const FeatureContext& context, const std::optional<assist::SignatureHelp>& help) {
  // Becomes JSON null, the protocol's answer when there is nothing to show.
  if (!help) return nullptr;
  Json signatures = Json::array();
  for (const assist::SignatureInformation& signature : help->signatures) {
    Json parameters = Json::array();
    for (const assist::ParameterInformation& parameter : signature.parameters) {
      // Offsets into the label, counted in the client's units like positions.
      const std::string_view label = signature.label;
      // Each offset is the length of the label's prefix in client units. If the prefix before a
      // parameter is two Latin-1 characters, one of them an accented letter, the start is 2 in
      // UTF-16 but 3 in UTF-8.
      parameters.push_back(
          {{"label", {Latin1Units(label.substr(0, parameter.labelStart), context.encoding),
                      Latin1Units(label.substr(0, parameter.labelEnd), context.encoding)}},
           {"documentation", Latin1ToUtf8(parameter.label)}});
    }
    signatures.push_back({{"label", Latin1ToUtf8(signature.label)},
                          {"documentation", Latin1ToUtf8(signature.documentation)},
                          {"parameters", parameters}});
  }
  return {{"signatures", signatures},
          {"activeSignature", help->activeSignature},
          {"activeParameter", help->activeParameter}};
}

Json HoverJson(const FeatureContext& context, const std::optional<assist::Hover>& hover) {
  if (!hover) return nullptr;
  return {{"contents", {{"kind", "plaintext"}, {"value", Latin1ToUtf8(hover->text)}}},
          {"range", RangeJson(context, hover->range)}};
}

Json LocationsJson(const FeatureContext& context, const std::string& uri, const std::vector<assist::Range>& ranges) {
  Json locations = Json::array();
  for (const assist::Range& range : ranges) locations.push_back({{"uri", uri}, {"range", RangeJson(context, range)}});
  return locations;
}

namespace {

// JSON text as Json's dump writes it: members by name, no blanks.
class JsonText {
 public:
  // Appends without escaping, so it is meant for punctuation and member names; free text goes
  // through String.
  JsonText& Raw(std::string_view text) {
    text_ += text;
    return *this;
  }
  JsonText& Number(std::int64_t number) {
    // Enough for any 64-bit number: the longest takes 20 characters with its sign, so to_chars
    // cannot run out of room.
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    text_.append(digits, end);
    return *this;
  }
  // Json's own writer supplies the quotes and escapes, which keeps strings identical to those in
  // the other answers.
  JsonText& String(std::string_view utf8) { return Raw(Serialise(Json(utf8))); }
  JsonText& Position(const lsp::Position& position) {
    return Raw("{\"character\":").Number(position.character).Raw(",\"line\":").Number(position.line).Raw("}");
  }
  JsonText& Range(const FeatureContext& context, const assist::Range& range) {
    return Raw("{\"end\":").Position(ClientPosition(context, range.end))
        .Raw(",\"start\":").Position(ClientPosition(context, range.start)).Raw("}");
  }
  // Moves the buffer out, so this is the last call on a builder.
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

}  // namespace

std::string DocumentSymbolsText(const FeatureContext& context, const std::vector<assist::Symbol>& symbols) {
  JsonText list;
  list.Raw("[");
  for (const assist::Symbol& symbol : symbols) {
    const SymbolKindRow& row = RowOf(kSymbolKinds, symbol.kind);
    // Comparing addresses finds the first element; this works because the loop variable is a
    // reference into the vector and no symbol is skipped.
    if (&symbol != &symbols.front()) list.Raw(",");
    list.Raw("{\"detail\":").String(row.detail).Raw(",\"kind\":").Number(row.protocolKind);
    list.Raw(",\"name\":").String(Latin1ToUtf8(symbol.name)).Raw(",\"range\":").Range(context, symbol.range);
    list.Raw(",\"selectionRange\":").Range(context, symbol.selectionRange).Raw("}");
  }
  return list.Raw("]").Take();
}

// Needs no context, because only line numbers are written and they do not depend on the encoding.
std::string FoldingRangesText(const std::vector<assist::FoldingRange>& folds) {
  JsonText list;
  list.Raw("[");
  bool first = true;
  for (const assist::FoldingRange& fold : folds) {
    // The closing line (NEXT, END IF) stays visible, as editors show a folded block; a
    // structure with nothing between its two lines has nothing to fold.
    if (fold.endLine - 1 <= fold.startLine) continue;
    // A flag, not the element's position, decides on the comma, since the first folds may have
    // been skipped.
    if (!first) list.Raw(",");
    first = false;
    list.Raw("{\"endLine\":").Number(fold.endLine - 1).Raw(",\"startLine\":").Number(fold.startLine).Raw("}");
  }
  return list.Raw("]").Take();
}

}  // namespace zepbc::lsp
