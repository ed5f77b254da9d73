#include "compiler/builtins/call_parsing.h"

#include <cstddef>

#include "compiler/compile_session.h"
#include "compiler/expression_parser.h"

namespace zepbc::compiler::builtins {

namespace {

using language::TokenCode;
namespace token = language::token;

// One argument of kind 'N' or 'S', read from the token after the current one.
bool ParseArgument(CompileSession& session, char kind, TokenCode owner) {
  ExpressionParser& parser = session.parser();
  return kind == 'S' ? parser.StringExpression(true, owner) : parser.NumericExpression(true, owner);
}

// The arguments `kinds`, separated by "," (recorded: the separators order the postfix code);
// the first one also comes after a "," when `firstAfterComma` is true.
bool ParseArguments(CompileSession& session, std::string_view kinds, TokenCode owner,
                    bool firstAfterComma) {
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if ((i > 0 || firstAfterComma) && !session.parser().Expect(token::kComma, owner)) return false;
    if (!ParseArgument(session, kinds[i], owner)) return false;
  }
  return true;
}

}  // namespace

std::optional<std::uint8_t> ParseArgumentList(CompileSession& session, const ArgumentList& list,
                                              TokenCode owner) {
  ExpressionParser& parser = session.parser();
  if (!parser.AdvanceExpect(token::kOpenParen, 0)) return std::nullopt;
  if (!ParseArguments(session, list.required, owner, false)) return std::nullopt;
  std::size_t count = list.required.size();

  // Optional arguments: one per "," for a bounded list, whole groups for a repeating one.
  const std::size_t groupSize = list.IsUnbounded() ? list.repeatUnit : 1;
  std::size_t nextOptional = 0;
  while (list.IsCounted() && session.token() != token::kCloseParen) {
    if (!list.IsUnbounded() && nextOptional >= list.optional.size()) break;
    if (session.token() != token::kComma) {
      session.ReportSyntaxError();
      return std::nullopt;
    }
    const std::string_view group = list.optional.substr(nextOptional, groupSize);
    if (!ParseArguments(session, group, owner, true)) return std::nullopt;
    count += group.size();
    if (!list.IsUnbounded()) nextOptional += groupSize;
  }
  if (!parser.Expect(token::kCloseParen, 0)) return std::nullopt;
  return static_cast<std::uint8_t>(count);
}

bool CompileCall(CompileSession& session, const ArgumentList& list, TokenCode callCode) {
  if (!list.HasParentheses()) {
    session.StatementFlush(callCode, 0);
    return true;
  }
  NestingScope scope(session);
  const std::optional<std::uint8_t> count = ParseArgumentList(session, list, callCode);
  if (!count.has_value()) return false;
  session.StatementFlush(callCode, count);
  return true;
}

void CompileStatementCall(CompileSession& session, const ArgumentList& list, TokenCode callCode) {
  if (CompileCall(session, list, callCode)) session.Advance();
}

}  // namespace zepbc::compiler::builtins
