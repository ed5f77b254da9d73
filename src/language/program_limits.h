#pragma once

// Every fixed limit of a program, once, with what breaks beyond it. The tables, stacks and
// lists that hold the counted things take their capacity from here; pass 1 goes on counting
// beyond a table's capacity (nothing more is stored) so that the statistics show the true
// numbers and the limit test refuses the program before pass 2.

#include <cstddef>
#include <cstdint>

namespace zepbc::language {

// Symbol tables (the program statistics report these four).
inline constexpr int kVariableLimit = 100;         // per type: the terminal's storage tables hold no more
inline constexpr int kLabelLimit = 100;            // named labels: the terminal's label table
inline constexpr int kStringConstantLimit = 2500;  // string constants: the terminal's constant pool
inline constexpr int kParsingLineLimit = 1000;     // the object program's line tables end at entry 1024
// Every FOR takes two parsing lines, so 1000 parsing lines hold at most 500 of them.
inline constexpr int kForSignCapacity = kParsingLineLimit / 2;

// Slots of one variable type: the object program's header gives each type's slot count in
// a 16-bit word and every slot operand is 16-bit, so more would make the terminal alias
// variables.
inline constexpr std::int64_t kStorageSlotLimit = 0xFFFF;

// A string constant's length is one byte in the object program.
inline constexpr std::size_t kStringConstantLengthLimit = 255;

// Structure stacks: the terminal's run-time stacks are this deep.
inline constexpr int kIfNestingLimit = 100;    // open IF statements
inline constexpr int kElseBranchLimit = 50;    // ELSE IF / ELSE branches of one IF
inline constexpr int kForNestingLimit = 9;     // open FOR loops
inline constexpr int kWhileNestingLimit = 15;  // open WHILE loops

// One statement: its items, and the work, output and deferred lists made from them, are
// numbered by a signed byte; deeper operator nesting than this is "Statement too complex.".
inline constexpr int kStatementItemLimit = 127;
inline constexpr int kPendingOperatorLimit = 19;

}  // namespace zepbc::language
