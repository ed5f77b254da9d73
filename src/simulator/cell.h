#pragma once

// What the machine's value stack holds while it runs: an 8-byte cell, copied by plain
// assignment. Numbers are held in it as storage holds them (an integer stays 16-bit, a long
// 32-bit, a real a single); a text or a reference to a slot is an index, the text itself
// living where it was made (a string slot, a constant, or the scratch texts of the statement).
// Value (value.h) stays the type of the built-ins and of everything outside the machine.

#include <bit>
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

// One 64-bit word, so that a cell moves as one register: the tag in bits 0-7, the sub-tag in
// bits 8-15, the payload (a whole number, a real's bits or an index) in bits 32-63.
class Cell {
 public:
  Cell() = default;

  static Cell Integer(std::int32_t value) { return Cell(CellTag::kInteger, 0, static_cast<std::uint32_t>(value)); }
  static Cell Long(std::int32_t value) { return Cell(CellTag::kLong, 0, static_cast<std::uint32_t>(value)); }
  static Cell Real(float value) { return Cell(CellTag::kReal, 0, std::bit_cast<std::uint32_t>(value)); }
  static Cell Text(TextHome home, std::uint32_t at) { return Cell(CellTag::kText, static_cast<std::uint8_t>(home), at); }
  static Cell Ref(codegen::VariableKind kind, std::uint32_t slot) {
    return Cell(CellTag::kRef, static_cast<std::uint8_t>(kind), slot);
  }

  CellTag tag() const { return static_cast<CellTag>(bits_ & 0xFF); }
  std::uint8_t sub() const { return static_cast<std::uint8_t>(bits_ >> 8); }
  std::int32_t whole() const { return static_cast<std::int32_t>(payload()); }  // kInteger, kLong
  float real() const { return std::bit_cast<float>(payload()); }               // kReal
  std::uint32_t index() const { return payload(); }                            // kText, kRef

  bool IsWhole() const { return tag() == CellTag::kInteger || tag() == CellTag::kLong; }
  bool IsNumber() const { return tag() <= CellTag::kReal; }
  double AsDouble() const { return tag() == CellTag::kReal ? static_cast<double>(real()) : static_cast<double>(whole()); }
  TextHome home() const { return static_cast<TextHome>(sub()); }
  codegen::VariableKind kind() const { return static_cast<codegen::VariableKind>(sub()); }

 private:
  Cell(CellTag tag, std::uint8_t sub, std::uint32_t payload)
      : bits_(static_cast<std::uint64_t>(tag) | std::uint64_t{sub} << 8 | std::uint64_t{payload} << 32) {}
  std::uint32_t payload() const { return static_cast<std::uint32_t>(bits_ >> 32); }

  std::uint64_t bits_ = 0;
};
static_assert(sizeof(Cell) == 8);

}  // namespace zepbc::simulator
