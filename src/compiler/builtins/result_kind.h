#pragma once

namespace zepbc::compiler::builtins {

// What a built-in function leaves as its value: the expression parser accepts a numeric
// function only in a numeric operand and a string function only in a string operand.
enum class ResultKind : unsigned char { kNumber, kString };

}  // namespace zepbc::compiler::builtins
