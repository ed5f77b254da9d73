// Writes the editor extension's TextMate grammar from the compiler's keyword table, so that
// every keyword the compiler knows is coloured and no list is kept by hand.
//
//   zepbc-textmate-grammar                 prints the grammar
//   zepbc-textmate-grammar --check FILE    exit 1 when FILE differs from what it would print

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/builtins/function_catalogue.h"
#include "language/keyword_table.h"
#include "language/token_codes.h"

namespace {

using Json = nlohmann::ordered_json;
namespace token = zepbc::language::token;
using zepbc::language::KeywordRow;
using zepbc::language::TokenCode;

constexpr std::string_view kScopeSuffix = ".tamsel-basic";

// Words that steer the flow of a program, by the codes the compiler gives them.
constexpr TokenCode kControlCodes[] = {
    token::kIf,   token::kThen, token::kElse, token::kEnd,   token::kFor,  token::kTo,
    token::kStep, token::kNext, token::kWhile, token::kWend, token::kGoto, token::kGosub,
    token::kReturn, token::kSub, token::kExit, token::kOn,
};
// Words after which a label is named (SUB names the label its GOSUB jumps to).
constexpr TokenCode kLabelReferrerCodes[] = {token::kGoto, token::kGosub, token::kReturn, token::kSub};

enum class WordClass { kControl, kOperator, kFunction, kStatement, kComment };

bool Contains(auto&& codes, TokenCode code) { return std::ranges::find(codes, code) != std::end(codes); }

bool IsFunction(TokenCode code) {
  return std::ranges::any_of(zepbc::compiler::builtins::kFunctionCatalogue,
                             [code](const auto& row) { return row.code == code; });
}

WordClass ClassOf(const KeywordRow& row) {
  if (row.code == token::kRem) return WordClass::kComment;
  if (Contains(kControlCodes, row.code)) return WordClass::kControl;
  // Operators are coded by the character they stand for (AND is '&', MOD '%').
  if (row.code >= 0x20 && row.code < 0x80) return WordClass::kOperator;
  if (IsFunction(row.code)) return WordClass::kFunction;
  return WordClass::kStatement;
}

std::string Scope(std::string_view name) { return std::string(name) + std::string(kScopeSuffix); }

// The words of one class as one case-insensitive alternation, longest first so that no word
// stops inside a longer one; a keyword that takes "$" (CHR$) may carry it.
std::string Alternation(const std::vector<const KeywordRow*>& rows) {
  std::vector<std::string> words;
  for (const KeywordRow* row : rows) words.push_back(std::string(row->name) + (row->dollar ? "\\$?" : ""));
  std::ranges::sort(words, [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  });
  std::string alternation;
  for (const std::string& word : words) alternation += (alternation.empty() ? "" : "|") + word;
  return alternation;
}

std::vector<const KeywordRow*> RowsOf(WordClass wanted) {
  std::vector<const KeywordRow*> rows;
  for (const KeywordRow& row : zepbc::language::kKeywordTable) {
    if (ClassOf(row) == wanted) rows.push_back(&row);
  }
  return rows;
}

Json WordRule(WordClass wordClass, std::string_view scope) {
  return {{"match", "(?i)\\b(?:" + Alternation(RowsOf(wordClass)) + ")(?![A-Za-z0-9_])"}, {"name", Scope(scope)}};
}

std::string LabelReferrers() {
  std::vector<const KeywordRow*> rows;
  for (const KeywordRow& row : zepbc::language::kKeywordTable) {
    if (Contains(kLabelReferrerCodes, row.code)) rows.push_back(&row);
  }
  return Alternation(rows);
}

Json Grammar() {
  const std::string identifier = "[A-Za-z_][A-Za-z0-9_]*";
  Json repository = {
      {"comment",
       {{"patterns",
         Json::array({{{"match", "'.*$"}, {"name", Scope("comment.line.apostrophe")}},
                      {{"match", "(?i)\\b(?:" + Alternation(RowsOf(WordClass::kComment)) + ")\\b.*$"},
                       {"name", Scope("comment.line.rem")}}})}}},
      // A string runs to the next quote or to the line's end.
      {"string", {{"match", "\"[^\"]*(?:\"|$)"}, {"name", Scope("string.quoted.double")}}},
      {"label-reference",
       {{"match", "(?i)\\b(" + LabelReferrers() + ")\\b[ \\t]+(" + identifier + "|[0-9]+)\\b"},
        {"captures", {{"1", {{"name", Scope("keyword.control")}}}, {"2", {{"name", Scope("entity.name.label")}}}}}}},
      // A number at the start of a line is its line-number label.
      {"line-label", {{"match", "^[ \\t]*([0-9]+)\\b"}, {"captures", {{"1", {{"name", Scope("entity.name.label")}}}}}}},
      {"control", WordRule(WordClass::kControl, "keyword.control")},
      {"operator-word", WordRule(WordClass::kOperator, "keyword.operator.word")},
      {"function", WordRule(WordClass::kFunction, "support.function.builtin")},
      {"statement", WordRule(WordClass::kStatement, "keyword.other.statement")},
      // A name directly followed by ":" defines a label (keywords are matched before).
      {"label-definition",
       {{"match", "\\b(" + identifier + ")(:)"},
        {"captures", {{"1", {{"name", Scope("entity.name.label")}}}, {"2", {{"name", Scope("punctuation.separator.label")}}}}}}},
      {"number", {{"match", "\\b[0-9]+(?:\\.[0-9]*)?\\b"}, {"name", Scope("constant.numeric")}}},
      {"variable", {{"match", "\\b" + identifier + "[%&!$]?"}, {"name", Scope("variable.other")}}},
  };
  Json patterns = Json::array();
  for (const auto& [name, rule] : repository.items()) patterns.push_back({{"include", "#" + name}});
  return {
      {"information_for_contributors",
       Json::array({"Generated by zepbc-textmate-grammar from the compiler's keyword table; do not edit.",
                    "Regenerate: build/bin/zepbc-textmate-grammar > editors/vscode/syntaxes/tamsel-basic.tmLanguage.json"})},
      {"name", "Tamsel BASIC"},
      {"scopeName", "source" + std::string(kScopeSuffix)},
      {"fileTypes", Json::array({"bas", "BAS"})},
      {"patterns", patterns},
      {"repository", repository},
  };
}

}  // namespace

int main(int argc, char** argv) {
  const std::string grammar = Grammar().dump(2) + "\n";
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cout << grammar;
    return 0;
  }
  if (args.size() == 2 && args[0] == "--check") {
    std::ifstream file{std::string(args[1]), std::ios::binary};
    const std::string stored{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (stored == grammar) return 0;
    std::cerr << args[1] << " is not the grammar of the keyword table; regenerate it with zepbc-textmate-grammar\n";
    return 1;
  }
  std::cerr << "usage: zepbc-textmate-grammar [--check FILE]\n";
  return 2;
}
