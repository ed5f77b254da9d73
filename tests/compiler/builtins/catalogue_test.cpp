// Consistency of the built-in catalogues with the keyword table, and the call elements their
// forms compile to.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/object_listing.h"
#include "compiler/builtins/builtins.h"
#include "compiler/builtins/call_parsing.h"
#include "compiler/builtins/compile_program.h"
#include "compiler/builtins/compound_forms.h"
#include "compiler/builtins/function_catalogue.h"
#include "compiler/builtins/statement_catalogue.h"
#include "language/keyword_table.h"

namespace zepbc::compiler::builtins {
namespace {

using language::TokenCode;

// Looks the name up for Cedar because some keywords exist on that target alone. A miss is recorded
// as a non-fatal failure and an empty static row is returned, so the calling loops can read its
// fields and go on to the remaining rows.
const language::KeywordRow& KeywordRowOf(std::string_view name) {
  const language::KeywordRow* row = language::FindKeyword(name, language::TargetTerminal::kCedar);
  EXPECT_NE(row, nullptr) << name;
  static const language::KeywordRow kNone{};
  return row != nullptr ? *row : kNone;
}

// The codes the language defines as statements, numeric and string functions; written out
// here independently of the catalogues so that a row put in the wrong catalogue shows.
const std::set<TokenCode> kStatementCodes = {
    131, 134, 140, 141, 143, 144, 152, 155, 157, 182, 183, 184, 186, 188, 189, 190, 196,
    197, 198, 207, 208, 209, 210, 211, 212, 213, 216, 217, 219, 220, 221, 223, 224, 227,
    228, 229, 230, 232, 233, 237, 241, 242, 243, 244, 245, 246, 248, 249, 252, 253, 254,
    256, 257, 258, 268, 269, 270, 271, 272, 273, 275, 276, 280, 282, 284, 285, 286, 287,
    288, 291, 292, 293, 299, 300, 302, 308, 314, 315, 316, 317, 318, 320, 322, 323, 326,
    329, 336, 337, 338, 339, 340, 341, 342, 346, 347, 348, 349, 350, 352, 355, 358, 360,
    404, 405, 407, 409, 410, 414, 415, 417, 418, 420, 425, 426, 427, 432, 434, 438, 439,
    513, 514, 515, 517, 520, 521, 522, 524, 525, 527};
// Shares 224 with kStatementCodes, because that keyword is both a statement and a numeric
// function. It has no code in common with kStringFunctionCodes, so one code can have only one
// result kind.
const std::set<TokenCode> kNumericFunctionCodes = {
    128, 129, 135, 136, 139, 146, 151, 154, 191, 199, 214, 215, 218, 224, 225, 226, 231,
    234, 247, 260, 261, 262, 263, 264, 265, 266, 267, 277, 278, 279, 281, 283, 289, 290,
    296, 303, 305, 306, 307, 310, 312, 313, 319, 321, 324, 325, 327, 328, 330, 331, 333,
    335, 343, 344, 345, 351, 356, 359, 363, 364, 365, 516, 518, 519, 523};
// 131, 141, 152 and 189 are also in kStatementCodes. A new keyword with both uses has to be
// entered in both sets.
const std::set<TokenCode> kStringFunctionCodes = {
    130, 131, 132, 133, 137, 138, 141, 142, 145, 147, 148, 152, 153, 185, 187, 189, 194,
    195, 202, 222, 238, 239, 240, 255, 259, 274, 301, 304, 309, 311, 332, 334, 357, 361,
    362, 512};
// Statements compiled outside the catalogues: control flow, DIM, PRINT, INPUT, LOCATE.
const std::set<TokenCode> kFrontEndStatementCodes = {134, 140, 143, 144, 404, 407, 410, 414,
                                                     415, 417, 418, 420, 425, 434, 438, 439};
// The statements the THEN/ELSE dispatcher refuses that are built-ins.
const std::set<TokenCode> kBuiltinsRefusedAfterThen = {241, 244, 245, 287, 405, 427, 513, 514,
                                                       515, 517, 520, 521, 522, 524, 525, 527};

// Compares whole sets, so a missing row, an extra row and a row with the wrong result kind all
// fail. Alias rows collapse into one entry here; their number is checked by the next test.
TEST(BuiltinCatalogues, EveryCodeBelongsToTheCatalogueOfItsUse) {
  std::set<TokenCode> functions[2];
  for (const FunctionRow& row : kFunctionCatalogue) {
    // Index 1 collects the string functions and index 0 everything else. Two alias rows with
    // different result kinds would put their code in both sets and fail the comparison.
    functions[row.result == ResultKind::kString ? 1 : 0].insert(row.code);
  }
  EXPECT_EQ(functions[0], kNumericFunctionCodes);
  EXPECT_EQ(functions[1], kStringFunctionCodes);

  // Starts from the front-end codes because kStatementCodes lists every statement, while the
  // catalogue holds only those not compiled elsewhere.
  std::set<TokenCode> statements(kFrontEndStatementCodes);
  for (const StatementRow& row : kStatementCatalogue) {
    // Needed besides the final comparison: inserting a code that the set was seeded with changes
    // nothing, so the overlap would go unseen there.
    EXPECT_FALSE(kFrontEndStatementCodes.contains(row.code)) << row.keyword;
    statements.insert(row.code);
  }
  EXPECT_EQ(statements, kStatementCodes);
}

// Counts rows by spelling, not by code. Aliases share a code, so if one spelling has a row, every
// other keyword with that code needs its own row as well.
TEST(BuiltinCatalogues, EveryKeywordOfACatalogueCodeHasItsOwnRowOnce) {
  std::map<std::string_view, int> functionRows;
  std::map<std::string_view, int> statementRows;
  for (const FunctionRow& row : kFunctionCatalogue) ++functionRows[row.keyword];
  for (const StatementRow& row : kStatementCatalogue) ++statementRows[row.keyword];
  // Uses find because operator[] would add an entry for each keyword without a row and so spoil
  // the size comparisons at the end of the test.
  const auto rowsOf = [](const std::map<std::string_view, int>& rows, std::string_view name) {
    const auto it = rows.find(name);
    return it == rows.end() ? 0 : it->second;
  };
  for (const language::KeywordRow& keyword : language::kKeywordTable) {
    const int expectFunction = FindFunction(keyword.code) != nullptr ? 1 : 0;
    const int expectStatement = FindStatement(keyword.code) != nullptr ? 1 : 0;
    EXPECT_EQ(rowsOf(functionRows, keyword.name), expectFunction) << keyword.name;
    EXPECT_EQ(rowsOf(statementRows, keyword.name), expectStatement) << keyword.name;
  }
  // The map holds distinct spellings and the array holds rows, so the sizes differ as soon as a
  // spelling is repeated. This also covers repeated names that are not in the keyword table, which
  // the loop above never visits.
  EXPECT_EQ(functionRows.size(), std::size(kFunctionCatalogue));
  EXPECT_EQ(statementRows.size(), std::size(kStatementCatalogue));
}

// Ties spelling to code in the direction from row to keyword. A misspelt row name fails here
// through KeywordRowOf, since the lookup finds nothing.
TEST(BuiltinCatalogues, RowsCarryTheCodeOfTheirKeyword) {
  for (const FunctionRow& row : kFunctionCatalogue) {
    EXPECT_EQ(KeywordRowOf(row.keyword).code, row.code) << row.keyword;
  }
  for (const StatementRow& row : kStatementCatalogue) {
    EXPECT_EQ(KeywordRowOf(row.keyword).code, row.code) << row.keyword;
  }
  for (const CompoundForm& form : kCompoundForms) {
    EXPECT_EQ(KeywordRowOf(form.wordName).code, form.word) << form.wordName;
  }
}

TEST(BuiltinCatalogues, DollarMarkIsExactlyOnStringFunctionsAndWriteNet) {
  // Comparing two truth values checks both directions: a string function must have the mark, and a
  // numeric function must not.
  for (const FunctionRow& row : kFunctionCatalogue) {
    EXPECT_EQ(KeywordRowOf(row.keyword).dollar == language::kDollar,
              row.result == ResultKind::kString)
        << row.keyword;
  }
  // The only statements whose keyword takes a "$" without being a string function.
  std::set<std::string_view> dollarStatements;
  // Codes that are also functions are left out, as the loop above has already checked their mark.
  for (const StatementRow& row : kStatementCatalogue) {
    if (KeywordRowOf(row.keyword).dollar == language::kDollar && FindFunction(row.code) == nullptr) {
      dollarStatements.insert(row.keyword);
    }
  }
  EXPECT_EQ(dollarStatements, (std::set<std::string_view>{"WRITE_NET", "WRITE_NETWORK"}));
}

// Flattens a row's form into text so that two rows can be compared at once and a mismatch prints
// readably. The brackets keep the lists apart: required "S" with optional "S" gives "S[S]0" for a
// repeat unit of 0, while required "SS" alone gives "SS[]0".
template <typename Row>
std::string FormText(const Row& row) {
  const auto list = [](const ArgumentList& args) {
    return std::string(args.required) + "[" + std::string(args.optional) + "]" +
           std::to_string(args.repeatUnit);
  };
  return list(row.args) + "|" + list(row.cedarArgs) + "|" +
         std::to_string(static_cast<int>(row.shape));
}

TEST(BuiltinCatalogues, AliasRowsAgree) {
  std::map<TokenCode, std::string> functionForms;
  for (const FunctionRow& row : kFunctionCatalogue) {
    // emplace leaves an existing entry alone, so the first row of a code becomes the reference
    // that later aliases are compared with.
    const auto [it, inserted] = functionForms.emplace(row.code, FormText(row));
    if (!inserted) {
      EXPECT_EQ(it->second, FormText(row)) << row.keyword;
    }
  }
  std::map<TokenCode, std::string> statementForms;
  for (const StatementRow& row : kStatementCatalogue) {
    // Statement aliases must also agree on the THEN column and on the call they write, neither of
    // which is part of FormText.
    const std::string text = FormText(row) + (row.afterThen ? "then" : "") +
                             std::to_string(row.callCode);
    const auto [it, inserted] = statementForms.emplace(row.code, text);
    if (!inserted) {
      EXPECT_EQ(it->second, text) << row.keyword;
    }
  }
}

TEST(BuiltinCatalogues, FormsAreWellFormed) {
  for (const FunctionRow& row : kFunctionCatalogue) {
    EXPECT_TRUE(IsWellFormed(row.args)) << row.keyword;
    EXPECT_TRUE(IsWellFormed(row.cedarArgs)) << row.keyword;
    // A separate Cedar form must be present exactly when the shape is target dependent. A form
    // filled in under another shape would be ignored, since the callers here read cedarArgs only
    // for that shape.
    EXPECT_EQ(row.shape == CallShape::kTargetDependent, row.cedarArgs.HasParentheses()) << row.keyword;
  }
  for (const StatementRow& row : kStatementCatalogue) {
    EXPECT_TRUE(IsWellFormed(row.args)) << row.keyword;
    EXPECT_TRUE(IsWellFormed(row.cedarArgs)) << row.keyword;
    EXPECT_EQ(row.shape == CallShape::kTargetDependent, row.cedarArgs.HasParentheses()) << row.keyword;
  }
  for (const CompoundForm& form : kCompoundForms) EXPECT_TRUE(IsWellFormed(form.args)) << form.wordName;
}

// The statements that are also functions compile the same call in both uses.
TEST(BuiltinCatalogues, DualKeywordsHaveOneForm) {
  // 189 is a string function and 224 a numeric one, so both result kinds are covered.
  for (TokenCode code : {189, 224}) {
    const FunctionRow* function = FindFunction(code);
    const StatementRow* statement = FindStatement(code);
    // ASSERT ends the test here, because the pointers are dereferenced just below.
    ASSERT_NE(function, nullptr);
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(function->args.required, statement->args.required) << function->keyword;
    // The statement must write the keyword's own code, which is the code the function's call
    // element carries.
    EXPECT_EQ(statement->callCode, code);
  }
  // The statement use of this keyword has a shape of its own, so the tests that generate plain
  // calls skip it. Its argument lists are therefore compared directly with those of the function.
  const StatementRow* mid = FindStatement(language::token::kMid);
  ASSERT_NE(mid, nullptr);
  EXPECT_EQ(mid->shape, CallShape::kMidStatement);
  EXPECT_EQ(mid->args.required, FindFunction(language::token::kMid)->args.required);
  EXPECT_EQ(mid->args.optional, FindFunction(language::token::kMid)->args.optional);
}

TEST(BuiltinCatalogues, ThenColumnRefusesExactlyTheListedStatements) {
  std::set<TokenCode> refused;
  for (const StatementRow& row : kStatementCatalogue) {
    // Checks the lookup by code against each row, so an alias row whose column differs from the
    // row the lookup finds also fails.
    EXPECT_EQ(BuiltinStatementMayFollowThen(row.code), row.afterThen == kAfterThen) << row.keyword;
    if (row.afterThen == kNotAfterThen) refused.insert(row.code);
    // Every extended statement is refused after THEN.
    if (row.code >= language::token::kFirstExtendedKeyword) {
      EXPECT_EQ(row.afterThen, kNotAfterThen) << row.keyword;
    }
  }
  EXPECT_EQ(refused, kBuiltinsRefusedAfterThen);
  for (TokenCode code : kFrontEndStatementCodes) {
    // Both predicates are false for codes outside the catalogue. A caller must ask
    // IsBuiltinStatement as well to tell a refused built-in from a statement that is not a
    // built-in.
    EXPECT_FALSE(IsBuiltinStatement(code)) << code;
    EXPECT_FALSE(BuiltinStatementMayFollowThen(code)) << code;
  }
}

TEST(BuiltinCatalogues, EntryPointsAnswerFromTheRows) {
  for (const FunctionRow& row : kFunctionCatalogue) {
    ASSERT_TRUE(BuiltinFunctionResult(row.code).has_value()) << row.keyword;
    EXPECT_EQ(*BuiltinFunctionResult(row.code), row.result) << row.keyword;
  }
  for (const StatementRow& row : kStatementCatalogue) EXPECT_TRUE(IsBuiltinStatement(row.code)) << row.keyword;
  // None of these codes is in the expected sets above; the last one, 528, lies just past the
  // highest code in them. They must come back as "not found" from both entry points.
  for (TokenCode code : {0, 33, 400, 421, 435, 440, 448, 451, 453, 454, 455, 456, 460, 527 + 1}) {
    EXPECT_FALSE(IsBuiltinStatement(code)) << code;
    EXPECT_FALSE(BuiltinFunctionResult(code).has_value()) << code;
  }
}

// --- the ArgByte of every call form ---------------------------------------------------

// The argument kinds of a call that gives `count` arguments of `args` (a valid count).
std::string KindsOfCall(const ArgumentList& args, std::size_t count) {
  std::string kinds(args.required);
  while (kinds.size() < count) {
    // Cycles through the optional kinds. With two required and two optional kinds and a count of
    // 5, the sizes 2, 3 and 4 pick optional indexes 0, 1 and 0. An empty optional list would make
    // this a division by zero, so count must then not exceed the required length.
    const std::size_t next = (kinds.size() - args.required.size()) % args.optional.size();
    kinds += args.optional[next];
  }
  return kinds;
}

// Every count of arguments a call of `args` may give: all of them for a bounded list, three
// repetitions for a repeating one.
std::vector<std::size_t> ValidCounts(const ArgumentList& args) {
  std::vector<std::size_t> counts;
  if (args.IsUnbounded()) {
    // Starts at the bare minimum and adds whole units only: a minimum of 2 with a repeat unit of 2
    // gives 2, 4 and 6.
    for (std::size_t k = 0; k < 3; ++k) counts.push_back(args.MinimumCount() + k * args.repeatUnit);
  } else {
    for (std::size_t n = args.MinimumCount(); n <= args.MaximumCount(); ++n) counts.push_back(n);
  }
  return counts;
}

// Writes "a" for each string kind and 1 for any other. The values do not matter, as only the call
// element at the end is compared. Without arguments the keyword stands alone, with no empty
// parentheses.
std::string CallSource(std::string_view keyword, std::string_view kinds) {
  std::string source(keyword);
  if (kinds.empty()) return source;
  source += "(";
  for (std::size_t i = 0; i < kinds.size(); ++i) source += std::string(i > 0 ? ", " : "") + (kinds[i] == 'S' ? "\"a\"" : "1");
  return source + ")";
}

// The call element ends the statement's code (a function's call is followed by the store).
std::vector<std::uint8_t> LastCall(const testing::CompiledProgram& program, bool isFunction) {
  const auto code = testing::StatementCode(program);
  // A program that failed to compile, or whose code is too short, yields an empty vector. That can
  // never equal the three expected bytes, so the caller's comparison fails instead of reading out
  // of range.
  if (!code || code->size() < 3 + (isFunction ? 1u : 0u)) return {};
  // Steps back over the one-byte store that follows a function's call. For code of length n, the
  // element is then bytes n-4 to n-2.
  const auto end = code->end() - (isFunction ? 1 : 0);
  return std::vector<std::uint8_t>(end - 3, end);
}

// Compiles one program for each terminal model and each valid count, and compares only the last
// call element. callCode is passed separately because a statement may write a code other than its
// keyword's.
template <typename Row>
void ExpectArgByteIsTheCount(const Row& row, language::TokenCode callCode, std::string_view prefix, bool isFunction) {
  for (const language::TerminalModel& model : language::kTerminalModels) {
    // A keyword unknown to a model has no call to check there.
    if (language::FindKeyword(row.keyword, model.code) == nullptr) continue;
    const ArgumentList& form =
        row.shape == CallShape::kTargetDependent ? FormForTarget(row.args, row.cedarArgs, model.code) : row.args;
    for (std::size_t count : ValidCounts(form)) {
      const std::string source = std::string(prefix) + CallSource(row.keyword, KindsOfCall(form, count));
      const auto program = testing::CompileProgram(source, model.code);
      // Only the low eight bits of the code fit in the element: 257 and 513 both leave 0x01. The
      // prefix, 0x7F for extended codes and 0x40 otherwise, carries the difference.
      const std::vector<std::uint8_t> expected = {
          static_cast<std::uint8_t>(callCode >= language::token::kFirstExtendedKeyword ? 0x7F : 0x40),
          static_cast<std::uint8_t>(callCode & 0xFF), static_cast<std::uint8_t>(count)};
      EXPECT_EQ(LastCall(program, isFunction), expected) << source << " on " << model.name << "\n" << program.listing;
    }
  }
}

// The ArgByte of a call is the number of arguments it gave, for every count its form allows
// and on every model: the rows are the only place that states it.
TEST(BuiltinCatalogues, EveryCallFormWritesItsArgumentCountAsArgByte) {
  for (const FunctionRow& row : kFunctionCatalogue) {
    // The other shapes are not written as a keyword with an argument list, so CallSource could not
    // build a valid source for them.
    if (row.shape != CallShape::kPlain && row.shape != CallShape::kTargetDependent) continue;
    // The target variable has the function's own result kind, since an assignment to the other
    // kind is refused.
    ExpectArgByteIsTheCount(row, row.code, row.result == ResultKind::kString ? "X$ = " : "X% = ", true);
  }
  for (const StatementRow& row : kStatementCatalogue) {
    if (row.shape != CallShape::kPlain && row.shape != CallShape::kTargetDependent) continue;
    ExpectArgByteIsTheCount(row, row.callCode, "", false);
  }
}

// The object-program listing names every call it can meet: a call that is no keyword of its
// own is named by its statement and the word that selects it.
std::string ListedCall(int code) {
  // Only the kind and the code are set, so the argument count keeps its default and is listed as
  // "args 0".
  codegen::DecodedElement call;
  call.kind = codegen::ElementKind::kBuiltinCall;
  call.operand = static_cast<std::uint32_t>(code);
  return codegen::DescribeElement(call);
}

TEST(BuiltinCatalogues, EveryCallHasItsNameInTheObjectListing) {
  // Seeded with calls that no catalogue row or compound form is relied on to supply; the loops
  // below add the rest.
  std::set<int> written = {language::token::kStop, kOnSelectorGosubCall, kOnSelectorGotoCall,
                           // PRINT, INPUT and LOCATE are compiled outside the catalogues.
                           language::token::kPrint, language::token::kInput, language::token::kLocate};
  for (const FunctionRow& row : kFunctionCatalogue) written.insert(row.code);
  for (const StatementRow& row : kStatementCatalogue) written.insert(row.callCode);
  // Takes writtenCode, the code that reaches the object program, which can differ from the form's
  // callCode.
  for (const CompoundForm& form : kCompoundForms) written.insert(form.writtenCode);
  written.erase(0);  // the compound rows, whose calls are their forms'
  for (int code : written) EXPECT_EQ(ListedCall(code).find("Call ?"), std::string::npos) << code;
  for (const CompoundForm& form : kCompoundForms) {
    // This form's callCode is not what gets written: the compound form test in
    // every_builtin_test.cpp expects call 172 in its place.
    if (form.callCode == kOnPowerOnCall) continue;
    const std::string name = std::string(language::KeywordName(form.statement)) + " " + std::string(form.wordName);
    // rfind with position 0 tests for a prefix. The closing " (" makes sure that the whole name
    // matched and not just the start of a longer one.
    EXPECT_EQ(ListedCall(form.callCode).rfind("Call " + name + " (", 0), 0u) << ListedCall(form.callCode);
  }
  // 149, 150 and 180 are in none of the expected code sets above, so the listing needs names for
  // them that do not come from a catalogue keyword.
  EXPECT_EQ(ListedCall(kDateAssignmentCall), "Call DATE = (149) args 0");
  EXPECT_EQ(ListedCall(kTimeAssignmentCall), "Call TIME = (150) args 0");
  EXPECT_EQ(ListedCall(kOnSelectorGosubCall), "Call ON ... GOSUB (180) args 0");
}

}  // namespace
}  // namespace zepbc::compiler::builtins
