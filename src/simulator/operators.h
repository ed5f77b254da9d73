#pragma once

// The operators of the object program's operator table, evaluated by the conventions of
// conventions.h. Errors are thrown as RuntimeError and stop the program.

#include <cstdint>

#include "simulator/value.h"

namespace zepbc::simulator {

Value ApplyBinary(std::uint8_t op, const Value& left, const Value& right);
Value ApplyUnary(std::uint8_t op, const Value& operand);

}  // namespace zepbc::simulator
