// The call forms that a list of argument kinds cannot describe: INSTR with its implied
// start, STRING's two forms, UPDATE_RECORD's choice of form, and DATE = / TIME =.

#include "compiler/builtins/special_forms.h"

#include "compiler/builtins/keyword_code.h"
#include "compiler/compile_session.h"
#include "compiler/expression_parser.h"

namespace zepbc::compiler::builtins {

namespace {

using language::TokenCode;
namespace token = language::token;

constexpr TokenCode kInstr = KeywordCode("INSTR");
constexpr TokenCode kString = KeywordCode("STRING");
constexpr TokenCode kUpdateRecord = KeywordCode("UPDATE_RECORD");

// INSTR's start position and UPDATE_RECORD's record number are single integer tokens.
bool IsIntegerToken(TokenCode code) {
  return code == token::kIntegerConstant || code == token::kIntegerVariable;
}

// A string argument of INSTR: a single string constant or string variable, not an expression.
bool ExpectStringToken(CompileSession& session, bool advanceFirst) {
  return session.parser().ExpectOneOf(token::kStringConstant, token::kStringVariable, "a string",
                                      kInstr, advanceFirst);
}

}  // namespace

// INSTR([start,] Sv, Sv) always passes three arguments: a missing start is the constant 1.
bool CompileInstr(CompileSession& session) {
  ExpressionParser& parser = session.parser();
  NestingScope scope(session);
  if (!parser.AdvanceExpect(token::kOpenParen, 0)) return false;
  session.Advance();
  bool firstStringIsCurrent = false;
  if (IsIntegerToken(session.token())) {
    if (!parser.Accept(session.token(), kInstr)) return false;
    if (!parser.AdvanceExpect(token::kComma, kInstr)) return false;
  } else {
    if (!parser.RecordItem(token::kIntegerConstant, 1, kInstr)) return false;
    if (!parser.RecordItem(token::kComma, 0, kInstr)) return false;
    firstStringIsCurrent = true;
  }
  if (!ExpectStringToken(session, !firstStringIsCurrent)) return false;
  if (!parser.AdvanceExpect(token::kComma, kInstr)) return false;
  if (!ExpectStringToken(session, true)) return false;
  if (!parser.AdvanceExpect(token::kCloseParen, 0)) return false;
  session.StatementFlush(kInstr, 3);
  return true;
}

// STRING(N, Sv) or STRING(N, N): a string constant or variable right before the ")" is the
// character to repeat; anything else starts a numeric expression (a character code).
bool CompileStringOfCharacters(CompileSession& session) {
  ExpressionParser& parser = session.parser();
  NestingScope scope(session);
  if (!parser.AdvanceExpect(token::kOpenParen, 0)) return false;
  if (!parser.NumericExpression(true, kString)) return false;
  if (!parser.Expect(token::kComma, kString)) return false;
  session.Advance();
  const TokenCode character = session.token();
  if (character == token::kStringConstant || character == token::kStringVariable) {
    if (!parser.Accept(character, kString)) return false;
    if (!parser.AdvanceExpect(token::kCloseParen, 0)) return false;
  } else {
    if (!parser.NumericExpression(false, kString)) return false;
    if (!parser.Expect(token::kCloseParen, 0)) return false;
  }
  session.StatementFlush(kString, 2);
  return true;
}

// UPDATE_RECORD(N, N, S) or UPDATE_RECORD(N, S): an integer token after the first ","
// starts the three-argument form.
void CompileUpdateRecord(CompileSession& session) {
  ExpressionParser& parser = session.parser();
  {
    NestingScope scope(session);
    if (!parser.AdvanceExpect(token::kOpenParen, 0)) return;
    if (!parser.NumericExpression(true, kUpdateRecord)) return;
    if (!parser.Expect(token::kComma, kUpdateRecord)) return;
    session.Advance();
    std::uint8_t count = 2;
    if (IsIntegerToken(session.token())) {
      if (!parser.NumericExpression(false, kUpdateRecord)) return;
      if (!parser.Expect(token::kComma, kUpdateRecord)) return;
      if (!parser.StringExpression(true, kUpdateRecord)) return;
      count = 3;
    } else if (!parser.StringExpression(false, kUpdateRecord)) {
      return;
    }
    if (!parser.Expect(token::kCloseParen, 0)) return;
    session.StatementFlush(kUpdateRecord, count);
  }
  session.Advance();
}

// DATE = S and TIME = S: the string expression is the one argument of the call `callCode`.
void CompileDateTimeAssignment(CompileSession& session, TokenCode callCode) {
  NestingScope scope(session);
  if (!session.parser().AdvanceExpect(token::kEqual, 0)) return;
  if (!session.parser().StringExpression(true, callCode)) return;
  session.StatementFlush(callCode, 1);
}

}  // namespace zepbc::compiler::builtins
