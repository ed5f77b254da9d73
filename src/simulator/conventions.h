/*
 * Holds a fixed table of text pairs, a topic and its rule, built at compile time and shared by the
 * files that include it. The rows are descriptions only: the limits in them are words, not
 * constants to compute with, so a change in behaviour needs its row changed by hand.
 */
#pragma once

// What the simulator assumes where the object program decides nothing: how the terminal's
// interpreter computes, converts and prints. One row per convention; the README shows the
// same table, and the execution tests hold a program for each row.

#include <string_view>

namespace zepbc::simulator {

// Both views borrow their text. String literals last as long as the program, but a row made from a
// temporary string would dangle.
struct ConventionRow {
  std::string_view topic;
  std::string_view rule;
};

// The length comes from the rows, so a new one needs no count. Some rules work as a pair: -7
// backslash 2 truncates to -3 and -7 MOD 2 is -1, so -3 * 2 - 1 gives -7 back. True is -1, all
// bits set, so NOT makes it 0; yet NOT 1 is -2, still true, and 1 AND 2 is 0 though both count as
// true. The operands alone set the result type: 32767 + 1 on two integers is Overflow, while with
// a long operand it is 32768.
inline constexpr ConventionRow kConventions[] = {
    {"integer and long overflow",
     "integers are 16-bit and longs 32-bit; a result outside the type's range is the runtime error \"Overflow\""},
    {"result type of mixed operations",
     "+, -, * on two integers give an integer, with a long a long, with a real a real (single precision)"},
    {"\"/\"", "always divides as reals; dividing by zero is the runtime error \"Division by zero\""},
    {"backslash", "divides whole numbers (reals rounded first), truncating toward zero; integer when both are integers, else long"},
    {"MOD", "the remainder of the backslash division: it takes the sign of the dividend"},
    {"^", "computed as reals"},
    {"value of true", "a comparison gives -1 when true and 0 when false; any value other than 0 is true"},
    {"AND, OR, XOR, NOT", "bitwise on whole numbers (reals rounded first); integer when both are integers, else long"},
    {"comparisons", "numbers by value, strings byte by byte; a number compared with a string is \"Type mismatch\""},
    {"real to integer or long", "rounds halves away from zero; a value outside the target's range is \"Overflow\""},
    {"number into a string variable, or text into a number", "the runtime error \"Type mismatch\""},
    {"string length", "at most 255 bytes (a string constant's limit); a longer result is \"String too long\""},
    {"PRINT of numbers", "integers and longs in plain decimal with a \"-\" sign and no padding; reals with up to 7 significant digits, trailing zeros removed (SET_PRECISION(N): N digits after the point)"},
    {"PRINT items", "\",\" prints one blank, as the object program says; \";\" joins; no tab zones"},
    {"subscripts", "checked against the declared bounds: outside is \"Subscript out of range\"; two dimensions are stored row by row"},
    {"values left by a statement", "a line end discards them (the statement form of FIND_RECORD leaves its result)"},
    {"STR", "the number as PRINT shows it, without a leading blank"},
    {"VAL", "the longest number at the start of the text after blanks; 0 when there is none"},
    {"INPUT", "one line of input; a numeric variable takes it as VAL does; the text is echoed on the screen and the cursor goes to the next row"},
    {"ON ... GOTO, ON ... GOSUB", "a selector of 0, below 0 or beyond the list of labels goes on with the next statement"},
    {"GOSUB depth", "at most 1,000 calls open at once (ON ... GOSUB and an ON READER handler count); one more is \"GOSUB nested too deeply\""},
    {"real range", "single precision: a result beyond the 32-bit float range is \"Overflow\"; a value below the smallest normal float is kept and prints as it is computed"},
    {"screen", "PRINT writes at the cursor and wraps at the row's end; a line break moves to column 1 of the next row; below the last row the screen scrolls"},
};

}  // namespace zepbc::simulator
