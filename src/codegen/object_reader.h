#pragma once

// Reading an object program back: the header, the two line tables and every element of the
// code area. Object programs come from outside (any file a user names), so the reader checks
// every size before it reads and names the first thing that is wrong.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/byte_io.h"
#include "base/status.h"
#include "codegen/object_file.h"

namespace zepbc::codegen {

enum class ElementKind {
  kLineEnd,
  kVarRef,
  kArrayRef,
  kIntConst,
  kLongConst,
  kRealConst,
  kStrConst,
  kJump,
  kJumpIfFalse,
  kCallSub,
  kBuiltinCall,
  kOperator,
};

struct DecodedElement {
  std::size_t offset = 0;  // code offset of the tag
  std::size_t size = 0;    // bytes, tag included
  ElementKind kind = ElementKind::kOperator;
  std::uint8_t tag = 0;
  std::uint32_t operand = 0;  // slot, constant value (real: its bits), parsing line, or call code
  std::uint8_t argByte = 0;   // calls
  std::uint8_t dims = 0;      // array references
  std::uint16_t lower1 = 0, upper1 = 0, lower2 = 0, upper2 = 0;
  std::string text;           // string constants
};

// A parsing line opened without a line end: the statement after THEN of a single-line IF. The
// file records no start for it; its code begins right behind the condition's JumpIfFalse.
struct ThenPartLine {
  int line = 0;
  std::size_t offset = 0;  // code offset of its first element
  bool operator==(const ThenPartLine&) const = default;
};

struct ObjectProgram {
  SlotCounts slots;
  int lineBlocks = 0;
  int codeBlocks = 0;
  HeaderLayout layout;
  std::vector<std::uint32_t> lineStarts;   // entry i for parsing line i; entry 0 unused
  std::vector<std::uint16_t> sourceLines;  // entry i for parsing line i; entry 0 unused
  std::size_t codeLength = 0;              // N: the code area without its fill
  std::vector<std::uint8_t> code;          // its N bytes
  std::vector<DecodedElement> elements;
  std::vector<ThenPartLine> thenParts;     // in line order
  int lastParsingLine = 1;                 // L
};

// The program, or a failure naming the first thing that is wrong ("truncated header").
base::Result<ObjectProgram> ReadObjectProgram(base::ConstBytes file);

// Faults of a well-formed file that would send the terminal astray: a jump to a parsing line
// the program does not have (or that has no recorded start), a line start that is not at an
// element boundary. Empty when there are none.
std::vector<std::string> FindStructureFaults(const ObjectProgram& program);

}  // namespace zepbc::codegen
