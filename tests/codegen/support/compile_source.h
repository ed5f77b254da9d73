#pragma once

// Compiles a work copy through both passes (as the Compile command does) and reads the
// object program back, so that golden tests compare exact bytes and readable elements.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/object_reader.h"
#include "language/target_terminal.h"

namespace zepbc::codegen::testing {

struct CompiledSource {
  std::string listing;                            // errors of both passes
  bool pass1Ok = false;
  std::optional<std::vector<std::uint8_t>> file;  // the object program, when pass 2 ran
  std::optional<ObjectProgram> program;           // `file` read back

  // The code area as hex, "" without a program.
  std::string CodeHex() const;
  // The code area as `zepbc dump` names its elements, one per line ("IntConst 5",
  // "Call PRINT (143) args 1", "LineEnd"), "" without a program.
  std::string CodeListing() const;
};

// `workCopy` is taken as it is (line ends included), like `zepbc compile --raw`.
CompiledSource CompileWorkCopy(std::string_view workCopy,
                               language::TargetTerminal target = language::TargetTerminal::kBirch);

}  // namespace zepbc::codegen::testing
