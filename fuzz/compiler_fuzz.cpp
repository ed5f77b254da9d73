// The compiler on arbitrary bytes taken as the work copy, for each target terminal: both
// passes and the object program built in memory. Whatever it builds must be an object
// program the reader takes without a fault, that a download can cut into frames, and that a
// second compile of the same bytes, whose pass 2 reads the program again instead of
// replaying pass 1's tokens, ends the same: outcome, listing, errors and every byte. The
// editor's work-copy conversion is run on the same bytes and must give CR LF line ends
// only, the same whether made in the buffer or copied.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "codegen/object_listing.h"
#include "codegen/object_reader.h"
#include "compiler/compile_driver.h"
#include "compiler/compile_session.h"
#include "compiler/work_files.h"
#include "download/object_program_frames.h"
#include "language/target_terminal.h"
#include "require.h"

namespace {

using zepbc::fuzzing::Require;
using zepbc::compiler::CompileOutcome;
using zepbc::compiler::CompileResult;
using zepbc::language::TargetTerminal;

using Pass2Input = zepbc::compiler::CompileSession::Pass2Input;

struct Compiled {
  CompileResult result;
  std::string listing;
  zepbc::compiler::Diagnostics diagnostics;
};

Compiled Compile(TargetTerminal target, const std::vector<std::uint8_t>& workCopy,
                 Pass2Input input = Pass2Input::kReplay) {
  zepbc::compiler::CompileSession session(target);
  session.SetPass2Input(input);
  zepbc::compiler::MemoryWorkCopy source(workCopy);
  zepbc::compiler::MemoryErrorListing listing;
  CompileResult result = zepbc::compiler::RunCompile(session, source, listing);
  // A compile that failed on errors says why; a built one lists nothing.
  if (result.outcome == CompileOutcome::kPass1Errors || result.outcome == CompileOutcome::kPass2Errors) {
    Require(!listing.Text().empty());
  }
  if (result.outcome == CompileOutcome::kBuilt) Require(listing.Text().empty());
  Require(result.objectProgram.has_value() == (result.outcome == CompileOutcome::kBuilt));
  Require((result.outcome == CompileOutcome::kLimitsExceeded) == !result.statistics.WithinLimits());
  return {std::move(result), listing.Text(), session.diagnostics()};
}

void RequireSame(const Compiled& replayed, const Compiled& reread) {
  Require(replayed.result.outcome == reread.result.outcome);
  Require(replayed.result.objectProgram == reread.result.objectProgram);
  Require(replayed.listing == reread.listing);
  Require(replayed.diagnostics == reread.diagnostics);
}

void CheckObjectProgram(const std::vector<std::uint8_t>& objectProgram) {
  const zepbc::base::Result<zepbc::codegen::ObjectProgram> read = zepbc::codegen::ReadObjectProgram(objectProgram);
  Require(read.ok());
  Require(zepbc::codegen::FindStructureFaults(*read).empty());
  Require(!zepbc::codegen::FormatObjectProgram(*read).empty());
  const auto frames = zepbc::download::PlanObjectFrames(objectProgram);
  Require(frames.has_value());
  Require(frames->back().offset + frames->back().size == objectProgram.size());
}

void CheckWorkCopy(std::span<const std::uint8_t> text, const std::vector<std::uint8_t>& workCopy) {
  Require(workCopy.size() >= text.size() + 2);
  Require(workCopy[workCopy.size() - 2] == '\r' && workCopy.back() == '\n');
  for (std::size_t i = 0; i < workCopy.size(); ++i) {
    if (workCopy[i] == '\r') Require(i + 1 < workCopy.size() && workCopy[i + 1] == '\n');
    if (workCopy[i] == '\n') Require(i > 0 && workCopy[i - 1] == '\r');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> raw(data, data + size);
  for (const zepbc::language::TerminalModel& model : zepbc::language::kTerminalModels) {
    const TargetTerminal target = model.code;
    const Compiled compiled = Compile(target, raw);
    RequireSame(compiled, Compile(target, raw, Pass2Input::kReread));
    if (compiled.result.objectProgram) CheckObjectProgram(*compiled.result.objectProgram);
  }

  const std::vector<std::uint8_t> workCopy = zepbc::compiler::MakeWorkCopy(raw);
  CheckWorkCopy(raw, workCopy);
  std::vector<std::uint8_t> buffer;
  buffer.reserve(raw.size() + workCopy.size());
  buffer.assign(raw.begin(), raw.end());
  Require(zepbc::compiler::MakeWorkCopy(std::move(buffer)) == workCopy);
  const Compiled edited = Compile(TargetTerminal::kBirch, workCopy);
  RequireSame(edited, Compile(TargetTerminal::kBirch, workCopy, Pass2Input::kReread));
  if (edited.result.objectProgram) CheckObjectProgram(*edited.result.objectProgram);
  return 0;
}
