// DIM, the assignment, PRINT, INPUT and LOCATE: the core statements compiled by the front
// end itself rather than by the built-in catalogue.
#include <array>
#include <optional>
#include <string_view>

#include "compiler/compile_session.h"
#include "compiler/messages.h"
#include "compiler/statements.h"

namespace zepbc::compiler {

namespace token = language::token;
using language::TokenCode;

namespace {

// The bound lists hold five entries; a longer list is rejected as over two dimensions.
constexpr int kBoundListCapacity = 5;
constexpr int kMaxDimensions = 2;

struct BoundList {
  std::array<std::int32_t, kBoundListCapacity> lower{};
  std::array<std::int32_t, kBoundListCapacity> upper{};
  int dims = 0;

  void Close(int dim, bool sawTo, std::int32_t value) {
    if (dim >= kBoundListCapacity) return;
    if (!sawTo) lower[static_cast<std::size_t>(dim)] = 1;
    upper[static_cast<std::size_t>(dim)] = value;
  }
};

// "(" n [TO m] { "," n [TO m] } ")"; the current token is "(". Ends on ")" on success.
bool ParseBounds(CompileSession& session, BoundList& bounds) {
  ExpressionParser& parser = session.parser();
  if (!parser.AdvanceExpect(token::kIntegerConstant, 0)) return false;
  int dim = 0;
  bool sawTo = false;
  for (;;) {
    const std::int32_t value = session.value();
    session.Advance();
    const TokenCode next = session.token();
    if (next == token::kComma) {
      bounds.Close(dim++, sawTo, value);
      sawTo = false;
    } else if (next == token::kTo) {
      if (dim < kBoundListCapacity) bounds.lower[static_cast<std::size_t>(dim)] = value;
      sawTo = true;
    } else if (next == token::kCloseParen) {
      bounds.Close(dim, sawTo, value);
      bounds.dims = dim + 1;
      return true;
    } else {
      // The pass driver reports the line, unless the list stopped at its end.
      if (language::IsLineEnd(next)) session.ReportSyntaxError();
      return false;
    }
    if (!parser.AdvanceExpect(token::kIntegerConstant, 0)) return false;
  }
}

language::VariableType TypeOf(TokenCode scalarCode) {
  return static_cast<language::VariableType>(scalarCode - token::kIntegerVariable);
}

void SetBounds(language::VariableRecord& array, const BoundList& bounds) {
  array.dims = bounds.dims;
  array.lower1 = bounds.lower[0];
  array.upper1 = bounds.upper[0];
  array.lower2 = bounds.lower[1];
  array.upper2 = bounds.upper[1];
}

// What is wrong with an array as declared, or nothing: a dimension that has no elements,
// or more storage than the type's slot numbers reach.
std::optional<std::string_view> ArrayFault(const language::VariableRecord& array,
                                           const language::VariableTable& table) {
  if (array.lower1 > array.upper1 || array.lower2 > array.upper2) return message::kInvalidBounds;
  if (!table.StorageFits()) return message::kArrayTooLarge;
  return std::nullopt;
}

// A refused array keeps one element per dimension, so that its later uses still compile
// and the storage of the arrays after it is judged on its own.
void KeepOneElement(language::VariableRecord& array) {
  array.lower1 = array.upper1 = 1;
  array.lower2 = array.upper2 = array.dims == 2 ? 1 : 0;
}

// One DIM item; false ends the statement.
// dim-item = name [suffix] bounds
bool DimItem(CompileSession& session) {
  ExpressionParser& parser = session.parser();
  session.Advance();
  const TokenCode code = session.token();
  if (!language::IsScalarVariable(code)) {  // also a variable that has dimensions already
    session.ReportSyntaxError();
    return false;
  }
  // Looked up again after every Advance: a name read later may grow the table and move it.
  const auto record = [&session, type = TypeOf(code), index = session.value()] {
    return session.tables().Variables(type).MutableRecord(index);
  };
  // Records this DIM created carry dims 1; 0 means the program used the name before.
  const bool usedBefore = record() != nullptr && record()->dims == 0;
  session.state().dimsOfLastArray = 0;
  session.Advance();
  if (!parser.Accept(token::kOpenParen, 0)) {
    if (record() != nullptr) record()->dims = 0;  // stays a scalar
    return true;
  }
  if (usedBefore) {
    // Pass 1 would have compiled the earlier uses as a scalar and pass 2 as an array.
    session.ReportError(message::kUsedBeforeDim);
    return false;
  }
  BoundList bounds;
  if (!ParseBounds(session, bounds) || !parser.Expect(token::kCloseParen, 0)) return true;
  session.state().dimsOfLastArray = bounds.dims;
  if (bounds.dims > kMaxDimensions) {
    session.ReportError(message::kDimOverTwo);
    return false;
  }
  if (language::VariableRecord* array = record(); array != nullptr) {
    SetBounds(*array, bounds);
    if (const auto fault = ArrayFault(*array, session.tables().Variables(TypeOf(code)))) {
      KeepOneElement(*array);
      session.ReportError(*fault);
      return false;
    }
  }
  session.Advance();
  return true;
}

// PRINT, INPUT and LOCATE are calls of their own: PRINT and INPUT take one value, LOCATE
// the row and the column.
constexpr std::uint8_t kPrintArgByte = 1;
constexpr std::uint8_t kInputArgByte = 1;
constexpr std::uint8_t kLocateArgByte = 2;

// PRINT's separators in pass 2: a blank or a line break, each its own PRINT call.
void PrintText(CompileSession& session, std::string_view text) {
  if (!session.state().InPass2()) return;
  session.emitter().StringElement(text);
  session.emitter().WriteCallElement(token::kPrint, kPrintArgByte);
}

constexpr std::string_view kPrintBlank = " ";
constexpr std::string_view kPrintLineBreak = "\r\n";

}  // namespace

// DIM dim-item { "," dim-item }
void CompileDim(CompileSession& session) {
  if (session.state().InPass2()) {
    // The declarations are pass 1's; the lexer still assigns the slots of the names.
    while (!language::IsLineEnd(session.token())) session.Advance();
    return;
  }
  language::CompilerState& state = session.state();
  state.dimInProgress = true;
  while (DimItem(session) && session.parser().Accept(token::kComma, 0)) {
  }
  state.dimInProgress = false;
}

// assignment = variable ["(" subscripts ")"] "=" ( numeric | string )   (by the variable's type)
void CompileAssignment(CompileSession& session) {
  NestingScope nesting(session);
  ExpressionParser& parser = session.parser();
  const TokenCode target = session.token();
  parser.RecordItem(target, session.value(), token::kAssignment);
  if (language::IsArray(target) && !parser.Subscripts(token::kAssignment)) return;
  if (!parser.AdvanceExpect(token::kEqual, 0)) return;
  parser.RecordItem(token::kColon, 0, token::kAssignment);  // ":" is the store
  const bool isString = target == token::kStringVariable || target == token::kStringArray;
  const bool ok = isString ? parser.StringExpression(true, token::kAssignment)
                           : parser.NumericExpression(true, token::kAssignment);
  if (!ok) return;
  session.emitter().Assignment(session.items());
  session.CheckEmitterCapacity();
}

// PRINT [ operand { ("," | ";") operand } [ "," | ";" ] ]
void CompilePrint(CompileSession& session) {
  NestingScope nesting(session);
  ExpressionParser& parser = session.parser();
  session.Advance();
  for (;;) {
    const int kind = session.AtStatementEnd() ? kOperandNone : parser.OperandKind(token::kPrint);
    if (kind < 0) {
      session.ReportSyntaxError();
      return;
    }
    if (kind == kOperandNone) {
      PrintText(session, kPrintLineBreak);
      return;
    }
    session.StatementFlush(token::kPrint, kPrintArgByte);
    const TokenCode separator = session.token();
    if (separator == token::kComma) {
      PrintText(session, kPrintBlank);
      session.Advance();
    } else if (separator == token::kSemicolon) {
      session.Advance();
      if (session.AtStatementEnd()) return;  // no line break
    } else if (session.AtStatementEnd()) {
      PrintText(session, kPrintLineBreak);
      return;
    } else {
      session.ReportSyntaxError();
      return;
    }
  }
}

// INPUT variable
void CompileInput(CompileSession& session) {
  NestingScope nesting(session);
  session.Advance();
  if (!language::IsVariableOrArray(session.token()) ||
      !session.parser().Accept(session.token(), token::kInput)) {
    session.ReportError(message::kExpectsVariable);
    return;
  }
  session.StatementFlush(token::kInput, kInputArgByte);
  session.Advance();
}

// LOCATE numeric "," numeric
void CompileLocate(CompileSession& session) {
  NestingScope nesting(session);
  ExpressionParser& parser = session.parser();
  if (!parser.NumericExpression(true, token::kLocate) || !parser.Expect(token::kComma, token::kLocate) ||
      !parser.NumericExpression(true, token::kLocate)) {
    return;
  }
  session.StatementFlush(token::kLocate, kLocateArgByte);
}

}  // namespace zepbc::compiler
