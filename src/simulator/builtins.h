#pragma once

// The built-ins the simulator carries out, one row each: computed ones (strings, numbers,
// date and time, waits) and simulated devices (screen, keypad, beeper, backlight, barcode
// reader, data files). Every call without a row is not performed: it is recorded, gives 0 or
// "" when it is a function, and is reported once by name.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "simulator/cell.h"
#include "simulator/devices.h"
#include "simulator/value.h"

namespace zepbc::simulator {

enum class BuiltinGroup { kComputed, kDevice };

// Where the bytes of a text cell are: the machine's strings, read in place.
class CellTexts {
 public:
  virtual std::string_view View(Cell text) const = 0;

 protected:
  ~CellTexts() = default;
};

// The arguments of one call, in source order: the cells on the machine's stack (numbers and
// texts, references already read), so that a call copies none of its strings. A text is read
// where it is held, valid while the call runs.
class CallArgs {
 public:
  CallArgs(std::span<const Cell> cells, const CellTexts& texts) : cells_(cells), texts_(texts) {}
  std::size_t size() const { return cells_.size(); }
  Value at(std::size_t index) const;  // "Illegal function call" when missing
  std::string_view Text(std::size_t index) const;  // a string, else "Type mismatch"
  double Number(std::size_t index) const;     // a number, else "Type mismatch"
  std::int32_t Whole(std::size_t index) const;  // a number rounded to a long

 private:
  Cell CellAt(std::size_t index) const;

  std::span<const Cell> cells_;
  const CellTexts& texts_;
};

using BuiltinHandler = std::optional<Value> (*)(Devices& devices, const CallArgs& args);

struct BuiltinRow {
  int code;  // the call element's code (the keyword's, or the form's for DATE = and the like)
  BuiltinGroup group;
  BuiltinHandler run;
  std::string_view behaviour;  // what the simulator does, for the README and the IDE
};

std::span<const BuiltinRow> Builtins();
const BuiltinRow* FindBuiltin(int code);

// The result a call that is not performed gives: "" for a string function, 0 for a numeric
// one, nothing for a statement.
std::optional<Value> NotPerformedResult(int code);

}  // namespace zepbc::simulator
