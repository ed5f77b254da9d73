#pragma once

// Compiles a program text through both passes and hands out its error listing and the code
// area of its object program, for tests that check the bytes a statement compiles to.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile_session.h"
#include "compiler/work_files.h"
#include "language/compiler_state.h"
#include "language/target_terminal.h"

namespace zepbc::compiler::builtins::testing {

struct CompiledProgram {
  std::string listing;              // the error listing; empty for a clean compile
  std::vector<std::uint8_t> code;   // the code area (without header and fill), when compiled
  bool compiled = false;
};

// The code area of an object program: after the header and its two line tables, up to the
// fill of "0" bytes. Every program ends with the STOP call (40 F2 00), so the fill begins
// right after the last such call.
inline std::vector<std::uint8_t> CodeArea(const std::vector<std::uint8_t>& object) {
  if (object.size() < 12) return {};
  const std::size_t lineBlocks = object[8] | (object[9] << 8);
  const std::size_t header = 12 + 64 * lineBlocks + 64 * ((lineBlocks + 1) / 2);
  if (object.size() < header) return {};
  std::vector<std::uint8_t> code(object.begin() + static_cast<std::ptrdiff_t>(header), object.end());
  while (!code.empty() && code.back() == '0') code.pop_back();
  return code;
}

inline CompiledProgram CompileProgram(std::string_view text,
                                      language::TargetTerminal target = language::TargetTerminal::kBirch) {
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  MemoryWorkCopy workCopy(MakeWorkCopy(bytes));
  MemoryErrorListing listing;
  CompileSession session(target);
  session.RunPass(language::CompilePass::kPass1, &workCopy, &listing);
  CompiledProgram result;
  if (session.state().pass1Ok) {
    session.RunPass(language::CompilePass::kPass2, &workCopy, &listing);
  }
  result.listing = listing.Text();
  if (session.ObjectProgram().has_value()) {
    result.code = CodeArea(*session.ObjectProgram());
    result.compiled = result.listing.empty();
  }
  return result;
}

// The code of a program of one statement: its bytes before the line end, when the program
// compiled and its code is that statement, a line end and the final STOP call.
inline std::optional<std::vector<std::uint8_t>> StatementCode(const CompiledProgram& program) {
  constexpr std::uint8_t kStopCall[] = {0x0A, 0x40, 0xF2, 0x00};
  const std::vector<std::uint8_t>& code = program.code;
  if (!program.compiled || code.size() < std::size(kStopCall)) return std::nullopt;
  const std::size_t end = code.size() - std::size(kStopCall);
  for (std::size_t i = 0; i < std::size(kStopCall); ++i) {
    if (code[end + i] != kStopCall[i]) return std::nullopt;
  }
  return std::vector<std::uint8_t>(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace zepbc::compiler::builtins::testing
