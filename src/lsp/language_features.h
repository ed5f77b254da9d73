#pragma once

// The language service's answers in the protocol's shapes. The service counts lines and
// byte columns of the 8-bit program; the protocol counts characters in the negotiated
// encoding, so every position passes through the document, and every text the service
// gives (8-bit) becomes UTF-8.

#include <optional>
#include <string>
#include <vector>

#include "assist/language_service.h"
#include "lsp/json_rpc.h"
#include "lsp/text_document.h"

namespace zepbc::lsp {

struct FeatureContext {
  const TextDocument& text;
  PositionEncoding encoding;
};

// The client's position as the service's line and byte column (clamped to the text).
assist::Position ServicePosition(const FeatureContext& context, const Position& position);
Json RangeJson(const FeatureContext& context, const assist::Range& range);

Json DiagnosticsJson(const FeatureContext& context, const std::vector<assist::Diagnostic>& diagnostics);
// snippets: the client takes snippet syntax; otherwise snippets are inserted as plain text.
Json CompletionJson(const FeatureContext& context, const assist::CompletionList& list, bool snippets);
Json SignatureHelpJson(const FeatureContext& context, const std::optional<assist::SignatureHelp>& help);
Json HoverJson(const FeatureContext& context, const std::optional<assist::Hover>& hover);
Json LocationsJson(const FeatureContext& context, const std::string& uri, const std::vector<assist::Range>& ranges);
// The lists answered for a whole document, as JSON text: they grow with the document, and
// writing the text directly costs a tenth of building the values and writing those.
std::string DocumentSymbolsText(const FeatureContext& context, const std::vector<assist::Symbol>& symbols);
std::string FoldingRangesText(const std::vector<assist::FoldingRange>& folds);

}  // namespace zepbc::lsp
