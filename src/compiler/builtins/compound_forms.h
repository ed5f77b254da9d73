#pragma once

// The statements with sub-keywords: ENABLE, DISABLE, START, STOP, OFF and the event form
// of ON (ON event GOSUB label). Each form is selected by the word after the statement's
// keyword and compiles to its own call element. ON with a selector expression
// (ON n GOSUB/GOTO labels) is no row here: it is chosen when the word is no event.

#include <cstddef>
#include <string_view>

#include "compiler/builtins/argument_list.h"
#include "compiler/builtins/call_codes.h"
#include "compiler/builtins/keyword_code.h"
#include "language/token_codes.h"

namespace zepbc::compiler::builtins {

struct CompoundForm {
  language::TokenCode statement;  // ENABLE, DISABLE, START, STOP, OFF or ON
  language::TokenCode word;       // the sub-keyword that selects the form
  std::string_view wordName;      // its spelling in the keyword table
  language::TokenCode callCode;
  ArgumentList args;  // START TCPIP's "(N)" is optional: an optional argument and no required one
  language::TokenCode writtenCode;  // the call element's code: callCode but for ON POWER_ON

  consteval CompoundForm(std::string_view statementName, std::string_view wordSpelling, int call,
                         ArgumentList arguments = {}, int written = 0)
      : statement(KeywordCode(statementName)),
        word(KeywordCode(wordSpelling)),
        wordName(wordSpelling),
        callCode(call),
        args(arguments),
        writtenCode(written != 0 ? written : call) {}
};

inline constexpr CompoundForm kCompoundForms[] = {
    {"ENABLE", "KBD", 203},
    {"ENABLE", "PSEUDO_KBD", 205},
    {"ENABLE", "DOWNLOAD", 235},
    {"ENABLE", "READER", 200, {"N"}},
    {"DISABLE", "KBD", 204},
    {"DISABLE", "PSEUDO_KBD", 206},
    {"DISABLE", "DOWNLOAD", 236},
    {"DISABLE", "READER", 201, {"N"}},
    {"START", "NET", 192},
    {"START", "TCPIP", 297, {"", "N"}},
    {"STOP", "NET", 193},
    {"STOP", "BEEP", 156},
    {"STOP", "TCPIP", 298},
    {"OFF", "ERROR", 159},
    {"OFF", "COM", 161, {"N"}},
    {"OFF", "KEY", 163, {"N"}},
    {"OFF", "READER", 165, {"N"}},
    {"OFF", "TIMER", 167, {"N"}},
    {"OFF", "HOUR_SHARP", 169},
    {"OFF", "MINUTE_SHARP", 171},
    {"OFF", "DIGIN", 173, {"N"}},
    {"OFF", "ENQUIRY", 176},
    {"OFF", "NET", 178},
    {"OFF", "ESC", 251},
    {"OFF", "TCPIP", 295},
    {"OFF", "TOUCHSCREEN", 354},
    {"OFF", "ALL", 179},
    // ON event GOSUB label: the event's call, then the call of the label's subroutine.
    {"ON", "ERROR", 158},
    {"ON", "ESC", 250},
    {"ON", "COM", 160, {"N"}},
    {"ON", "KEY", 162, {"N"}},
    {"ON", "READER", 164, {"N"}},
    {"ON", "TIMER", 166, {"NN"}},
    {"ON", "HOUR_SHARP", 168},
    {"ON", "MINUTE_SHARP", 170},
    {"ON", "DIGIN", 172, {"N"}},
    {"ON", "ENQUIRY", 175},
    {"ON", "NET", 177},
    {"ON", "TCPIP", 294},
    {"ON", "TOUCHSCREEN", 353},
    {"ON", "POWER_ON", kOnPowerOnCall, {}, kOnDiginCall},
};

inline constexpr std::size_t kCompoundFormCount = 41;
static_assert(std::size(kCompoundForms) == kCompoundFormCount);

// The form of `statement` selected by the word `word`, or nullptr.
constexpr const CompoundForm* FindCompoundForm(language::TokenCode statement,
                                               language::TokenCode word) {
  for (const CompoundForm& form : kCompoundForms) {
    if (form.statement == statement && form.word == word) return &form;
  }
  return nullptr;
}

}  // namespace zepbc::compiler::builtins
