#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "language/token_codes.h"

namespace zepbc::compiler {

class CompileSession;

// Result of OperandKind: what kind of expression starts at the current token.
enum OperandKindResult : int {
  kOperandRejected = -1,
  kOperandNone = 0,       // end of line or end of file
  kOperandNumeric = 10,   // a numeric expression starting with an integer operand (or other)
  kOperandWide = 20,      // a numeric expression starting with a long or real operand
  kOperandString = 30,
};

// Checks numeric expressions, string expressions and conditions, and records what it
// accepts as pending items tagged with their owner; the emitter orders them later. Also
// the token matchers every statement handler uses. All of them return true on success.
class ExpressionParser {
 public:
  explicit ExpressionParser(CompileSession& session) : session_(session) {}

  // The current token is `code`: records it (owner != 0) and, for an array, parses its
  // subscripts. No message on a mismatch.
  bool Accept(language::TokenCode code, language::TokenCode owner);
  // As Accept, but a mismatch reports the expect message of `code`.
  bool Expect(language::TokenCode code, language::TokenCode owner);
  // Reads the next token (at the end of the line: "Syntax error."), then Expect.
  bool AdvanceExpect(language::TokenCode code, language::TokenCode owner);
  // One of two codes, else "Expects <description>.".
  bool ExpectOneOf(language::TokenCode a, language::TokenCode b, std::string_view description,
                   language::TokenCode owner, bool advanceFirst);
  // Appends an item; a full list reports "Statement too complex.".
  bool RecordItem(language::TokenCode code, std::int32_t value, language::TokenCode owner);

  bool NumericExpression(bool advanceFirst, language::TokenCode owner);
  bool StringExpression(bool advanceFirst, language::TokenCode owner);
  bool Condition(bool advanceFirst, language::TokenCode owner);
  int OperandKind(language::TokenCode owner);
  // "(" i [ "," j ] ")" after an array token, one subscript per declared dimension.
  bool Subscripts(language::TokenCode owner);

  // Whether `code` may start a string expression (a string operand or string function).
  static bool StartsString(language::TokenCode code);

 private:
  bool AcceptAny(std::initializer_list<language::TokenCode> codes, language::TokenCode owner);
  bool NumericFactor(language::TokenCode owner);
  bool ConditionRelation(language::TokenCode owner);

  CompileSession& session_;
};

}  // namespace zepbc::compiler
