// One call of every built-in in its shortest valid form, generated from the catalogue rows:
// it must compile to its arguments and one call element (prefix, code byte, ArgByte). The
// expectations are built from the form alone, not from the handlers' counting, so a row and
// a handler that disagree show here.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/builtins/compile_program.h"
#include "compiler/builtins/compound_forms.h"
#include "compiler/builtins/function_catalogue.h"
#include "compiler/builtins/statement_catalogue.h"
#include "language/keyword_table.h"

namespace zepbc::compiler::builtins {
namespace {

using language::TargetTerminal;
using language::TokenCode;
using testing::CompileProgram;
using testing::StatementCode;
using Bytes = std::vector<std::uint8_t>;

// The source and the code of a shortest call with `kinds`: numbers 1, 2, 3 ... and the
// string constant "a".
struct Call {
  std::string source;
  Bytes code;
};

Call ArgumentsOf(std::string_view kinds) {
  Call call;
  if (kinds.empty()) return call;
  call.source = "(";
  std::uint8_t number = 1;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (i > 0) call.source += ", ";
    if (kinds[i] == 'S') {
      call.source += "\"a\"";
      call.code.insert(call.code.end(), {'S', 1, 'a'});
    } else {
      call.source += std::to_string(number);
      call.code.insert(call.code.end(), {'I', number, 0});
      ++number;
    }
  }
  call.source += ")";
  return call;
}

Bytes CallElement(TokenCode code, std::size_t argByte) {
  const std::uint8_t prefix = code >= language::token::kFirstExtendedKeyword ? 0x7F : 0x40;
  return {prefix, static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(argByte)};
}

Bytes Concat(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The targets on which a keyword exists, and the form it has there.
std::vector<TargetTerminal> TargetsOf(std::string_view keyword) {
  if (language::FindKeyword(keyword, TargetTerminal::kBirch) == nullptr) return {TargetTerminal::kCedar};
  return {TargetTerminal::kAlder, TargetTerminal::kBirch, TargetTerminal::kCedar};
}

template <typename Row>
const ArgumentList& FormOn(const Row& row, TargetTerminal target) {
  if (row.shape == CallShape::kTargetDependent && target == TargetTerminal::kCedar) return row.cedarArgs;
  return row.args;
}

std::string Describe(std::string_view source, TargetTerminal target) {
  return std::string(source) + " (target " + std::to_string(static_cast<int>(target)) + ")";
}

TEST(EveryBuiltin, StatementCompilesToItsArgumentsAndOneCall) {
  for (const StatementRow& row : kStatementCatalogue) {
    if (row.shape == CallShape::kCompound || row.shape == CallShape::kMidStatement) continue;
    for (TargetTerminal target : TargetsOf(row.keyword)) {
      const ArgumentList& form = FormOn(row, target);
      const Call call = ArgumentsOf(form.required);
      std::string source = std::string(row.keyword) + call.source;
      if (row.shape == CallShape::kAssignment) source = std::string(row.keyword) + " = \"a\"";
      const Bytes expected = Concat(call.code, CallElement(row.callCode, form.required.size()));
      const auto program = CompileProgram(source, target);
      EXPECT_EQ(StatementCode(program), expected) << Describe(source, target) << "\n" << program.listing;
    }
  }
}

TEST(EveryBuiltin, CompoundFormCompilesToItsArgumentsAndOneCall) {
  for (const CompoundForm& form : kCompoundForms) {
    const Call call = ArgumentsOf(form.args.required);
    const std::string statement(language::KeywordName(form.statement));
    std::string source = statement + " " + std::string(form.wordName) + call.source;
    Bytes expected = Concat(call.code, CallElement(form.callCode, form.args.required.size()));
    if (form.statement == language::token::kOn) {
      // The event's call, then the call of the subroutine on parsing line 2.
      source += " GOSUB HANDLER\r\nHANDLER:\r\nRETURN";
      if (form.callCode == kOnPowerOnCall) expected = CallElement(172, 0);
      expected.insert(expected.end(), {'G', 2, 0});
      const auto program = CompileProgram(source);
      ASSERT_TRUE(program.compiled) << source << "\n" << program.listing;
      EXPECT_EQ(Bytes(program.code.begin(), program.code.begin() + static_cast<std::ptrdiff_t>(expected.size())),
                expected)
          << source;
      continue;
    }
    const auto program = CompileProgram(source);
    EXPECT_EQ(StatementCode(program), expected) << source << "\n" << program.listing;
  }
}

// A shortest valid statement of a row, for the compound rows one of their forms.
std::string ShortestStatement(const StatementRow& row, TargetTerminal target) {
  const std::string keyword(row.keyword);
  switch (row.shape) {
    case CallShape::kAssignment:
      return keyword + " = \"a\"";
    case CallShape::kCompound:
      if (row.code == language::token::kOn) return "ON 1 GOTO 10";
      if (row.code == language::token::kStop) return keyword;
      for (const CompoundForm& form : kCompoundForms) {
        if (form.statement != row.code) continue;
        return keyword + " " + std::string(form.wordName) + ArgumentsOf(form.args.required).source;
      }
      return keyword;
    default:
      return keyword + ArgumentsOf(FormOn(row, target).required).source;
  }
}

// After THEN and after ELSE of a single-line IF, a statement compiles exactly when its
// row says it may stand there.
TEST(EveryBuiltin, StatementFollowsThenAndElseAsItsRowSays) {
  for (const StatementRow& row : kStatementCatalogue) {
    if (row.shape == CallShape::kMidStatement) continue;
    const TargetTerminal target = TargetsOf(row.keyword).back();
    const std::string statement = ShortestStatement(row, target);
    const std::string labels = "\r\n10 CLS";
    for (const std::string& source : {"IF X% = 1 THEN " + statement + labels,
                                      "IF X% = 1 THEN CLS ELSE " + statement + labels}) {
      const auto program = CompileProgram(source, target);
      EXPECT_EQ(program.compiled, row.afterThen == kAfterThen) << source << "\n" << program.listing;
      if (row.afterThen == kNotAfterThen) {
        EXPECT_EQ(program.listing, "Line    1 : Syntax error.\r\n") << source;
      }
    }
  }
}

// Where the function's result kind is expected, the call is an operand; where the other
// kind is expected, it is refused.
TEST(EveryBuiltin, FunctionIsAnOperandOfItsKindOnly) {
  for (const FunctionRow& row : kFunctionCatalogue) {
    for (TargetTerminal target : TargetsOf(row.keyword)) {
      const ArgumentList& form = FormOn(row, target);
      const Call call = ArgumentsOf(form.required);
      const bool isString = row.result == ResultKind::kString;
      const std::string own = isString ? "X$" : "X%";
      const std::string other = isString ? "X%" : "X$";
      const std::string operand = std::string(row.keyword) + call.source;

      const auto accepted = CompileProgram(own + " = " + operand, target);
      Bytes expected = {static_cast<std::uint8_t>(isString ? 's' : 'i'), 0, 0};
      expected = Concat(Concat(expected, call.code), CallElement(row.code, form.required.size()));
      expected.push_back(':');
      EXPECT_EQ(StatementCode(accepted), expected) << Describe(own + " = " + operand, target) << "\n"
                                                   << accepted.listing;

      const auto refused = CompileProgram(other + " = " + operand, target);
      EXPECT_FALSE(refused.compiled) << Describe(other + " = " + operand, target);
      EXPECT_NE(refused.listing.find("Line    1 : "), std::string::npos) << refused.listing;
    }
  }
}

}  // namespace
}  // namespace zepbc::compiler::builtins
