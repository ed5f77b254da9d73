/*
 * Runs both compiler passes over a source held in memory and keeps the outcome of each stage: the
 * errors, the raw object bytes and the program parsed from them. The text views are built from the
 * parsed program on request.
 */
#include "codegen/support/compile_source.h"

#include "codegen/object_listing.h"
#include "codegen/support/emitter_fixture.h"
#include "compiler/compile_session.h"
#include "compiler/work_files.h"

namespace zepbc::codegen::testing {

std::string CompiledSource::CodeHex() const { return program ? ToHex(program->code) : std::string(); }

std::string CompiledSource::CodeListing() const {
  std::string lines;
  if (!program) return lines;
  for (const DecodedElement& element : program->elements) lines += DescribeElement(element) + "\n";
  return lines;
}

CompiledSource CompileWorkCopy(std::string_view workCopy, language::TargetTerminal target) {
  compiler::MemoryWorkCopy source(std::vector<std::uint8_t>(workCopy.begin(), workCopy.end()));
  compiler::MemoryErrorListing listing;
  compiler::CompileSession session(target);
  session.RunPass(language::CompilePass::kPass1, &source, &listing);
  CompiledSource result;
  result.pass1Ok = session.state().pass1Ok;
  // Both passes share one session and one listing; after a failed pass 1 its errors are still
  // returned.
  if (result.pass1Ok) session.RunPass(language::CompilePass::kPass2, &source, &listing);
  result.listing = listing.Text();
  result.file = session.ObjectProgram();
  if (result.file) {
    base::Result<ObjectProgram> read = ReadObjectProgram(*result.file);
    // When the read fails, `file` keeps its bytes but `program` stays empty, so both text views
    // return "".
    if (read.ok()) result.program = std::move(read.value());
  }
  return result;
}

}  // namespace zepbc::codegen::testing
