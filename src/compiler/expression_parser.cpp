#include "compiler/expression_parser.h"

#include <algorithm>

#include "compiler/builtin_hooks.h"
#include "compiler/compile_session.h"
#include "compiler/messages.h"

namespace zepbc::compiler {

namespace token = language::token;
using language::TokenCode;

namespace {

constexpr TokenCode kNumericOperands[] = {
    token::kIntegerConstant, token::kLongConstant, token::kRealConstant,
    token::kIntegerVariable, token::kLongVariable, token::kRealVariable,
    token::kIntegerArray,    token::kLongArray,    token::kRealArray,
};

// Tokens that may follow a numeric expression.
constexpr TokenCode kNumericFollow[] = {
    token::kCloseParen, token::kComma,     token::kSemicolon,    token::kEqual, token::kLess,
    token::kGreater,    token::kNotEqual,  token::kLessEqual,    token::kGreaterEqual,
    token::kAnd,        token::kOr,        token::kXor,          token::kNot,   token::kGosub,
    token::kGoto,       token::kStep,      token::kThen,         token::kTo,    token::kEndOfLine,
    token::kEndOfFile,
    // ELSE ends the statement after THEN of a single-line IF; elsewhere the line must end
    // where the expression does, so a stray ELSE is still reported.
    token::kElse,
};

// Operands that make a numeric expression a long or real one.
constexpr TokenCode kWideStarts[] = {
    token::kLongVariable, token::kRealVariable,  token::kLongArray,
    token::kRealArray,    token::kLongConstant, token::kRealConstant,
};

template <std::size_t N>
bool Contains(const TokenCode (&codes)[N], TokenCode code) {
  return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

}  // namespace

bool ExpressionParser::RecordItem(TokenCode code, std::int32_t value, TokenCode owner) {
  language::CompilerState& state = session_.state();
  if (session_.items().Append({code, value, owner, state.nestingDepth, 0})) return true;
  session_.ReportError(message::kStatementTooComplex);
  return false;
}

bool ExpressionParser::Accept(TokenCode code, TokenCode owner) {
  if (session_.token() != code) return false;
  if (owner != 0) RecordItem(session_.token(), session_.value(), owner);
  if (language::IsArray(code)) return Subscripts(owner);
  return true;
}

bool ExpressionParser::AcceptAny(std::initializer_list<TokenCode> codes, TokenCode owner) {
  for (TokenCode code : codes) {
    if (session_.token() == code) return Accept(code, owner);
  }
  return false;
}

bool ExpressionParser::Expect(TokenCode code, TokenCode owner) {
  if (Accept(code, owner)) return true;
  // An array whose subscripts failed has reported already.
  if (session_.token() != code) session_.ReportError(ExpectMessage(code));
  return false;
}

bool ExpressionParser::AdvanceExpect(TokenCode code, TokenCode owner) {
  if (language::IsLineEnd(session_.token())) {
    session_.ReportSyntaxError();
    return false;
  }
  session_.Advance();
  return Expect(code, owner);
}

bool ExpressionParser::ExpectOneOf(TokenCode a, TokenCode b, std::string_view description,
                                   TokenCode owner, bool advanceFirst) {
  if (advanceFirst) {
    if (language::IsLineEnd(session_.token())) {
      session_.ReportSyntaxError();
      return false;
    }
    session_.Advance();
  }
  const TokenCode current = session_.token();
  if (current != a && current != b) {
    session_.ReportError(ExpectsDescription(description));
    return false;
  }
  return Accept(current, owner);
}

// subscripts = "(" numeric { "," numeric } ")"       (as many as the array has dimensions)
bool ExpressionParser::Subscripts(TokenCode owner) {
  NestingScope nesting(session_);
  const TokenCode subOwner = owner != 0 ? token::kSubscripts : 0;
  // A subscript may name another array; the count is this array's.
  const int dims = session_.state().dimsOfLastArray;
  if (!AdvanceExpect(token::kOpenParen, 0)) return false;
  for (int i = 0; i < dims; ++i) {
    if (i > 0) Expect(token::kComma, subOwner);
    NumericExpression(true, subOwner);
  }
  if (!Expect(token::kCloseParen, 0)) return false;
  session_.StatementFlush(token::kSubscripts, codegen::kNoCall);
  return true;
}

// factor = number | numeric-variable | numeric-array subscripts | numeric-function
bool ExpressionParser::NumericFactor(TokenCode owner) {
  const TokenCode current = session_.token();
  if (Contains(kNumericOperands, current)) return Accept(current, owner);
  if (owner != 0) RecordItem(current, session_.value(), owner);
  if (IsNumericFunction(current)) return CompileFunction(session_);
  session_.ReportError(message::kNotNumeric);
  return false;
}

// numeric = term { ("+" | "-" | "*" | "/" | "\" | MOD | "^") term }, then a follow token
// term    = { "(" } ["-"] ( "(" numeric ")" | factor )
bool ExpressionParser::NumericExpression(bool advanceFirst, TokenCode owner) {
  if (advanceFirst) session_.Advance();
  int parentheses = 0;
  bool needOperand = true;  // at the start, or after "(" or an operator followed by "("
  for (;;) {
    if (needOperand) {
      while (Accept(token::kOpenParen, owner)) {
        ++parentheses;
        session_.Advance();
      }
      if (AcceptAny({token::kMinus, token::kUnaryMinus}, owner)) {
        session_.Advance();
        if (Accept(token::kOpenParen, owner)) {
          ++parentheses;
          session_.Advance();
          continue;
        }
      }
      if (!NumericFactor(owner)) return false;
      needOperand = false;
    }
    session_.Advance();
    if (AcceptAny({token::kPlus, token::kMinus, token::kTimes, token::kDivide, token::kMod,
                   token::kIntegerDivide, token::kPower},
                  owner)) {
      session_.Advance();
      if (Accept(token::kOpenParen, owner)) {
        ++parentheses;
        session_.Advance();
        needOperand = true;
        continue;
      }
      if (!NumericFactor(owner)) return false;
      continue;
    }
    if (parentheses > 0) {
      if (!Expect(token::kCloseParen, owner)) return false;
      --parentheses;
      continue;
    }
    return Contains(kNumericFollow, session_.token());
  }
}

// string = string-term { "+" string-term }
// string-term = string-constant | string-variable | string-array subscripts | string-function
bool ExpressionParser::StringExpression(bool advanceFirst, TokenCode owner) {
  if (advanceFirst) session_.Advance();
  for (;;) {
    const TokenCode current = session_.token();
    if (owner != 0) RecordItem(current, session_.value(), owner);
    if (current == token::kStringArray) {
      if (!Subscripts(owner)) return false;
    } else if (IsStringFunction(current)) {
      if (!CompileFunction(session_)) return false;
    } else if (current != token::kStringVariable && current != token::kStringConstant) {
      session_.ReportSyntaxError();
      return false;
    }
    session_.Advance();
    if (!Accept(token::kPlus, owner)) return true;
    session_.Advance();
  }
}

bool ExpressionParser::StartsString(TokenCode code) {
  return code == token::kStringVariable || code == token::kStringArray ||
         code == token::kStringConstant || code == token::kWifiScan || IsStringFunction(code);
}

// operand = string | numeric                          (the first token decides which)
int ExpressionParser::OperandKind(TokenCode owner) {
  const TokenCode current = session_.token();
  if (StartsString(current)) return StringExpression(false, owner) ? kOperandString : kOperandRejected;
  if (Contains(kWideStarts, current)) {
    return NumericExpression(false, owner) ? kOperandWide : kOperandRejected;
  }
  if (language::IsLineEnd(current)) return kOperandNone;
  return NumericExpression(false, owner) ? kOperandNumeric : kOperandRejected;
}

// relation-tail = ("=" | "<>" | ">" | "<" | ">=" | "<=") operand
bool ExpressionParser::ConditionRelation(TokenCode owner) {
  if (!AcceptAny({token::kEqual, token::kNotEqual, token::kGreater, token::kLess,
                  token::kGreaterEqual, token::kLessEqual},
                 owner)) {
    session_.ReportError(message::kExpectRelation);
    return false;
  }
  session_.Advance();
  return OperandKind(owner) > 0;
}

// condition = group { (AND | OR | XOR) group }
// group     = "(" condition ")" | NOT "(" condition ")" | operand relation-tail
bool ExpressionParser::Condition(bool advanceFirst, TokenCode owner) {
  if (advanceFirst) session_.Advance();
  int groups = 0;
  bool atGroupStart = true;  // parentheses and NOT may open groups here
  for (;;) {
    if (atGroupStart) {
      while (Accept(token::kOpenParen, owner)) {
        ++groups;
        session_.Advance();
      }
      if (Accept(token::kNot, owner)) {
        // NOT must be followed by a parenthesis.
        if (!AdvanceExpect(token::kOpenParen, owner)) return false;
        ++groups;
        session_.Advance();
        continue;
      }
    }
    if (OperandKind(owner) <= 0) return false;
    if (!ConditionRelation(owner)) return false;
    bool logical = AcceptAny({token::kAnd, token::kOr, token::kXor}, owner);
    if (!logical && groups > 0 && Expect(token::kCloseParen, owner)) {
      --groups;
      session_.Advance();
      // Further ")" close more groups; one right after the last group is still taken, and
      // the count going below 0 then fails the condition.
      while (Accept(token::kCloseParen, owner)) {
        --groups;
        session_.Advance();
        if (groups == 0) break;
      }
    }
    if (!logical) logical = AcceptAny({token::kAnd, token::kOr, token::kXor}, owner);
    if (!logical) return groups == 0;
    session_.Advance();
    atGroupStart = Accept(token::kOpenParen, owner);
    if (atGroupStart) {
      ++groups;
      session_.Advance();
    }
  }
}

}  // namespace zepbc::compiler
