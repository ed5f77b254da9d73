#pragma once

// A listing of an object program for people: the header fields, the two line tables for
// parsing lines 1 to L, and every element of every parsing line decoded.

#include <string>

#include "codegen/object_reader.h"

namespace zepbc::codegen {

std::string FormatObjectProgram(const ObjectProgram& program);

// One element, e.g. "IntConst 5", "Call PRINT (143) args 1", "Operator <=".
std::string DescribeElement(const DecodedElement& element);

// The name of a call code: its keyword, or the form for codes that have none of their own
// ("DATE =", "ON READER", "ON ... GOTO"); "?" for a code no built-in has.
std::string CallName(int code);

}  // namespace zepbc::codegen
