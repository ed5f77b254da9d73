#pragma once

// A listing of an object program for people: the header fields, the two line tables for
// parsing lines 1 to L, and every element of every parsing line decoded.

#include <string>

#include "codegen/object_reader.h"

namespace zepbc::codegen {

std::string FormatObjectProgram(const ObjectProgram& program);

// One element, e.g. "IntConst 5", "Call PRINT (143) args 1", "Operator <=".
std::string DescribeElement(const DecodedElement& element);

}  // namespace zepbc::codegen
