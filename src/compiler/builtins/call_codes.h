#pragma once

#include "language/token_codes.h"

namespace zepbc::compiler::builtins {

// Codes of calls that are not keywords of their own.
inline constexpr language::TokenCode kDateAssignmentCall = 149;  // DATE = S
inline constexpr language::TokenCode kTimeAssignmentCall = 150;  // TIME = S
inline constexpr language::TokenCode kOnSelectorGosubCall = 180;  // ON n GOSUB labels
inline constexpr language::TokenCode kOnSelectorGotoCall = 181;   // ON n GOTO labels
// ON POWER_ON has the event code 460 but its call element is that of ON DIGIN (172), with
// ArgByte 0.
inline constexpr language::TokenCode kOnPowerOnCall = 460;
inline constexpr language::TokenCode kOnDiginCall = 172;

}  // namespace zepbc::compiler::builtins
