#pragma once

#include <string>
#include <string_view>

#include "language/token_codes.h"

namespace zepbc::compiler {

// Every message the front end writes to the error listing, letter for letter.
namespace message {

inline constexpr std::string_view kSyntaxError = "Syntax error.";
inline constexpr std::string_view kNotNumeric = "Not a numeric expression.";
inline constexpr std::string_view kExpectRelation = "Expect a relational operator.";
inline constexpr std::string_view kExpectsVariable = "Expects a variable.";
inline constexpr std::string_view kStepNotInteger = "STEP must be an integer";
inline constexpr std::string_view kDimOverTwo = "DIM variable can't be over two dimensions";
inline constexpr std::string_view kUnexpectedElse = "Syntax error : unexpected ELSE";
inline constexpr std::string_view kUnexpectedEndIf = "Unexpected END IF";
inline constexpr std::string_view kUnexpectedEndSub = "Unexpected END SUB";
inline constexpr std::string_view kSubNested = "Sub-Routine can't be nested";
inline constexpr std::string_view kLabelDuplicated = "Label duplicated";
inline constexpr std::string_view kLabelMissing = "Label does not exist.";
inline constexpr std::string_view kLineLabelMissing = "Undefined line label.";
// Faults of the original design turned into errors.
inline constexpr std::string_view kLineTooLong = "Line too long.";
inline constexpr std::string_view kNumberTooLarge = "Number too large.";
inline constexpr std::string_view kStatementTooComplex = "Statement too complex.";
inline constexpr std::string_view kStringTooLong = "String constant too long.";
inline constexpr std::string_view kUsedBeforeDim = "Variable used before DIM.";
inline constexpr std::string_view kForTooDeep = "FOR nested too deeply.";
inline constexpr std::string_view kWhileTooDeep = "WHILE nested too deeply.";
inline constexpr std::string_view kIfTooDeep = "IF nested too deeply.";
inline constexpr std::string_view kTooManyElse = "Too many ELSE branches.";
inline constexpr std::string_view kNextWithoutFor = "NEXT without FOR";
inline constexpr std::string_view kWendWithoutWhile = "WEND without WHILE";
inline constexpr std::string_view kExitOutsideLoop = "EXIT outside a loop";
inline constexpr std::string_view kArrayTooLarge = "Array too large.";
inline constexpr std::string_view kInvalidBounds = "Invalid array bounds.";

// The lines appended at the end of pass 1 for structures still open ("Error -- missing
// NEXT") are made from kOpenStructureRows in diagnostics.h.

}  // namespace message

// The text a failed match of a keyword or class code reports (empty for a code without one).
struct ExpectText {
  language::TokenCode code;
  std::string_view text;
};

inline constexpr ExpectText kExpectTexts[] = {
    {417, "Expecting GOSUB"},
    {420, "Missing IF."},
    {435, "Missing THEN."},
    {436, "Missing TO."},
    {440, "Expects an integer variable."},
    {443, "Expects a string variable."},
    {448, "Expects an integer constant."},
    {451, "Expects a string constant."},
    {453, "Expects a label."},
};

// The message of a failed match of `code`: "Expects a '%c'." for a character, the code's
// text otherwise.
std::string ExpectMessage(language::TokenCode code);

// "Expects %s." with the description of a pair of codes.
std::string ExpectsDescription(std::string_view description);

// One entry of the error listing: "Line %4d : %s\r\n".
std::string ListingEntry(int lineNumber, std::string_view message);

}  // namespace zepbc::compiler
