#pragma once

// How the editor set-ups colour the keyword table's words: one class per word, the same for
// every editor (the TextMate grammar, the Emacs mode), so no editor keeps a list by hand.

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

namespace zepbc::editors {

namespace token = language::token;
using language::KeywordRow;
using language::TokenCode;

// Words that steer the flow of a program, by the codes the compiler gives them.
inline constexpr TokenCode kControlCodes[] = {
    token::kIf,   token::kThen, token::kElse, token::kEnd,   token::kFor,  token::kTo,
    token::kStep, token::kNext, token::kWhile, token::kWend, token::kGoto, token::kGosub,
    token::kReturn, token::kSub, token::kExit, token::kOn,
};
// Words after which a label is named (SUB names the label its GOSUB jumps to).
inline constexpr TokenCode kLabelReferrerCodes[] = {token::kGoto, token::kGosub, token::kReturn, token::kSub};

enum class WordClass { kControl, kOperator, kFunction, kStatement, kComment };

inline bool Contains(auto&& codes, TokenCode code) { return std::ranges::find(codes, code) != std::end(codes); }

inline bool IsFunction(TokenCode code) {
  return std::ranges::any_of(compiler::builtins::kFunctionCatalogue,
                             [code](const auto& row) { return row.code == code; });
}

inline WordClass ClassOf(const KeywordRow& row) {
  if (row.code == token::kRem) return WordClass::kComment;
  if (Contains(kControlCodes, row.code)) return WordClass::kControl;
  // Operators are coded by the character they stand for (AND is '&', MOD '%').
  if (row.code >= 0x20 && row.code < 0x80) return WordClass::kOperator;
  if (IsFunction(row.code)) return WordClass::kFunction;
  return WordClass::kStatement;
}

inline std::vector<const KeywordRow*> RowsOf(WordClass wanted) {
  std::vector<const KeywordRow*> rows;
  for (const KeywordRow& row : language::kKeywordTable) {
    if (ClassOf(row) == wanted) rows.push_back(&row);
  }
  return rows;
}

// The main of a generator: prints `generated`, or with "--check FILE" exits 1 when FILE
// differs from it (the test that the file in the tree is what the table gives).
inline int PrintOrCheck(const std::string& generated, int argc, char** argv, std::string_view name) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cout << generated;
    return 0;
  }
  if (args.size() == 2 && args[0] == "--check") {
    std::ifstream file{std::string(args[1]), std::ios::binary};
    const std::string stored{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (stored == generated) return 0;
    std::cerr << args[1] << " is not what the keyword table gives; regenerate it with " << name << "\n";
    return 1;
  }
  std::cerr << "usage: " << name << " [--check FILE]\n";
  return 2;
}

}  // namespace zepbc::editors
