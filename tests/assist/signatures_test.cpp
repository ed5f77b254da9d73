/*
 * Checks the parameter help shown while a call is being typed. Most programs stop at the cursor
 * with the bracket still open, because that is the state in which help is asked for. Mark turns
 * the "|" into a position, Signatures returns the candidate forms with the active form and
 * argument, and the table test compares all three. Two further tests cover the offsets of
 * parameters within a label and the places where no help may appear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assist/language_service.h"
#include "support/marked_text.h"

namespace zepbc::assist {
namespace {

using language::TargetTerminal;
using testing::Mark;

// Both active numbers count from 0: activeSignature indexes labels, and activeParameter indexes
// the parameters of that form.
struct SignatureCase {
  const char* name;
  const char* program;  // "|" marks the cursor
  std::vector<std::string> labels;
  std::int32_t activeSignature;
  std::int32_t activeParameter;
  TargetTerminal target = TargetTerminal::kBirch;
};

class SignatureTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureTest, ShowsTheFormsAndTheArgumentUnderTheCursor) {
  const SignatureCase& c = GetParam();
  const auto marked = Mark(c.program);
  const auto help = Signatures({marked.text, c.target}, marked.cursor);
  // Stops the test here when there is no help, since the lines below dereference it.
  ASSERT_TRUE(help.has_value());
  std::vector<std::string> labels;
  for (const auto& form : help->signatures) labels.push_back(form.label);
  EXPECT_EQ(labels, c.labels);
  EXPECT_EQ(help->activeSignature, c.activeSignature);
  EXPECT_EQ(help->activeParameter, c.activeParameter);
}

// In a repeating group the active parameter wraps back to the group's start: the fifth argument of
// BEEP has index 4, and with 2 fixed arguments and groups of 2 it maps to 2 + (4 - 2) % 2 = 2.
// INSTR's third argument does not fit its first form, so form 1 is active; UPDATE_RECORD's second
// fits both, and the first stays active. A closed inner call counts as part of one argument, and a
// plain grouping bracket does not start a new call.
INSTANTIATE_TEST_SUITE_P(
    Calls, SignatureTest,
    ::testing::Values(
        SignatureCase{"Function", "A$ = LEFT$(|", {"LEFT$(string, number) -> string"}, 0, 0},
        SignatureCase{"SecondArgument", "A$ = LEFT$(B$, |", {"LEFT$(string, number) -> string"}, 0, 1},
        // Counted optional arguments.
        SignatureCase{"Counted", "A$ = MID$(B$, 2, |", {"MID$(string, number, [number]) -> string"}, 0, 2},
        // A repeating group: the fifth argument is the first of the second pair.
        SignatureCase{"Repeating", "BEEP(1, 2, 3, 4, |", {"BEEP(number, number, [number], [number], ...)"}, 0, 2},
        // Target-dependent forms.
        SignatureCase{"TargetDependentBirch", "BACKLIGHT(|", {"BACKLIGHT(number)"}, 0, 0},
        SignatureCase{"TargetDependentCedar", "BACKLIGHT(1, |", {"BACKLIGHT(number, number)"}, 0, 1,
                      TargetTerminal::kCedar},
        SignatureCase{"TargetDependentFunction", "X = GET_BKLIT_LEVEL(|",
                      {"GET_BKLIT_LEVEL(number, number) -> number"}, 0, 0, TargetTerminal::kCedar},
        // Shapes with two forms: the one that has room for the argument is active.
        SignatureCase{"Instr", "X = INSTR(1, A$, |",
                      {"INSTR(string, string) -> number", "INSTR(number, string, string) -> number"}, 1, 2},
        SignatureCase{"UpdateRecord", "UPDATE_RECORD(1, |",
                      {"UPDATE_RECORD(number, number, string)", "UPDATE_RECORD(number, string)"}, 0, 1},
        // A statement keyword that is a function too: the role follows the position.
        SignatureCase{"FindRecordStatement", "FIND_RECORD(|", {"FIND_RECORD(number, number, string)"}, 0, 0},
        SignatureCase{"FindRecordFunction", "X = FIND_RECORD(1, |",
                      {"FIND_RECORD(number, number, string) -> number"}, 0, 1},
        // Compound words and nested calls.
        SignatureCase{"CompoundWord", "ON TIMER(1, |", {"ON TIMER(number, number)"}, 0, 1},
        SignatureCase{"Nested", "A$ = LEFT$(STR$(|", {"STR$(number) -> string"}, 0, 0},
        SignatureCase{"AfterNested", "A$ = LEFT$(STR$(1), |", {"LEFT$(string, number) -> string"}, 0, 1},
        SignatureCase{"InsideGrouping", "X = ABS((1 + |", {"ABS(number) -> number"}, 0, 0},
        SignatureCase{"AfterThen", "IF 1 THEN BEEP(1, |", {"BEEP(number, number, [number], [number], ...)"}, 0, 1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SignatureParameters, NameTheirPlaceInTheLabel) {
  const auto marked = Mark("A$ = MID$(|");
  const auto help = Signatures({marked.text, TargetTerminal::kBirch}, marked.cursor);
  ASSERT_TRUE(help.has_value());
  const SignatureInformation& form = help->signatures.front();
  // The loop below would pass on an empty list, so the count is asserted first.
  ASSERT_EQ(form.parameters.size(), 3u);
  for (const ParameterInformation& parameter : form.parameters) {
    // The offsets must cut exactly the parameter's own text out of the label. With "number"
    // occurring more than once in a label, searching for the text would not tell which parameter
    // is meant.
    EXPECT_EQ(form.label.substr(parameter.labelStart, parameter.labelEnd - parameter.labelStart), parameter.label);
  }
  EXPECT_EQ(form.documentation, "2 to 3 arguments");
}

// No help without an open bracket, after a name that is no function, behind a closed call, inside
// a plain grouping bracket, or when the call is text in an open string.
TEST(SignatureOutsideACall, IsNothing) {
  for (const char* program : {"PRINT |", "A(|", "X = LEFT$(A$, 1)|", "X = (|", "PRINT \"LEFT$(|"}) {
    const auto marked = Mark(program);
    EXPECT_FALSE(Signatures({marked.text, TargetTerminal::kBirch}, marked.cursor).has_value()) << program;
  }
}

}  // namespace
}  // namespace zepbc::assist
