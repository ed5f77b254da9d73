#pragma once

// What the machine's value stack holds while it runs: an 8-byte cell, copied by plain
// assignment. Numbers are held in it as storage holds them (an integer stays 16-bit, a long
// 32-bit, a real a single); a text or a reference to a slot is an index, the text itself
// living where it was made (a string slot, a constant, or the scratch texts of the statement).
// Value (value.h) stays the type of the built-ins and of everything outside the machine.

#include <cstdint>

#include "codegen/elements.h"

namespace zepbc::simulator {

enum class CellTag : std::uint8_t { kInteger, kLong, kReal, kText, kRef };

// Where a text cell's bytes are.
enum class TextHome : std::uint8_t {
  kScratch,   // made by the statement running; gone at its line end
  kSlot,      // a string variable's slot, read in place
  kConstant,  // a string constant of the program
};

struct Cell {
  CellTag tag = CellTag::kInteger;
  std::uint8_t sub = 0;  // kText: the TextHome; kRef: the VariableKind
  union {
    std::int32_t whole = 0;  // kInteger (within int16), kLong
    float real;              // kReal
    std::uint32_t index;     // kText: the text's index in its home; kRef: the slot
  };

  static Cell Integer(std::int32_t value) { return Cell(CellTag::kInteger, 0, value); }
  static Cell Long(std::int32_t value) { return Cell(CellTag::kLong, 0, value); }
  static Cell Real(float value) {
    Cell cell(CellTag::kReal, 0, 0);
    cell.real = value;
    return cell;
  }
  static Cell Text(TextHome home, std::uint32_t at) {
    return Cell(CellTag::kText, static_cast<std::uint8_t>(home), static_cast<std::int32_t>(at));
  }
  static Cell Ref(codegen::VariableKind kind, std::uint32_t slot) {
    return Cell(CellTag::kRef, static_cast<std::uint8_t>(kind), static_cast<std::int32_t>(slot));
  }

  bool IsWhole() const { return tag == CellTag::kInteger || tag == CellTag::kLong; }
  bool IsNumber() const { return tag <= CellTag::kReal; }
  double AsDouble() const { return tag == CellTag::kReal ? static_cast<double>(real) : static_cast<double>(whole); }
  TextHome home() const { return static_cast<TextHome>(sub); }
  codegen::VariableKind kind() const { return static_cast<codegen::VariableKind>(sub); }

  Cell() = default;

 private:
  Cell(CellTag t, std::uint8_t s, std::int32_t w) : tag(t), sub(s), whole(w) {}
};
static_assert(sizeof(Cell) == 8);

}  // namespace zepbc::simulator
