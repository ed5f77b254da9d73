#pragma once

// The argument forms of the built-in calls, as the catalogues state them, written out for
// people: one signature per form the target accepts.

#include <string>
#include <string_view>
#include <vector>

#include "assist/language_service.h"
#include "language/target_terminal.h"
#include "language/token_codes.h"

namespace zepbc::assist::detail {

// Whether a call is read as a statement (at a statement's start) or as a function (in an
// expression): a few keywords are both.
enum class CallRole : std::uint8_t { kStatement, kFunction };

// The forms of the built-in `code` spelt `name` in `role` on `target`; empty when it has
// none in that role. A compound statement's forms are those of each word after it.
std::vector<SignatureInformation> CallForms(language::TokenCode code, std::string_view name, CallRole role,
                                            language::TargetTerminal target);

// The forms of a compound statement's word (ENABLE READER, ON TIMER, ...); empty for none.
std::vector<SignatureInformation> CompoundCallForms(language::TokenCode statement, std::string_view statementName,
                                                    language::TokenCode word, std::string_view wordName);

// The parameter a call's argument number `index` (from 0) falls on in `form`.
std::int32_t ParameterFor(const SignatureInformation& form, std::int32_t index);

// The name a built-in function is shown with: a string function that may carry "$" carries it.
std::string FunctionDisplayName(language::TokenCode code, std::string_view name);

}  // namespace zepbc::assist::detail
