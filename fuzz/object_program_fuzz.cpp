// The two readers of object programs from outside, on arbitrary bytes: the reader and the
// listing of `zepbc dump`, and the frame plan of a download. Whatever they take must lie
// inside the file: every decoded element inside the code area, one after the other, and
// every frame inside the file, one after the other from its start.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "codegen/object_listing.h"
#include "codegen/object_reader.h"
#include "download/object_program_frames.h"
#include "require.h"

namespace {

using zepbc::fuzzing::Require;

void CheckProgram(const zepbc::codegen::ObjectProgram& program, std::size_t fileSize) {
  Require(program.code.size() == program.codeLength);
  Require(program.codeLength <= fileSize);
  std::size_t next = 0;
  for (const zepbc::codegen::DecodedElement& element : program.elements) {
    Require(element.offset == next);
    Require(element.size > 0 && element.size <= program.codeLength - element.offset);
    next = element.offset + element.size;
    zepbc::codegen::DescribeElement(element);
  }
  Require(next == program.codeLength);
  zepbc::codegen::FindStructureFaults(program);
  Require(!zepbc::codegen::FormatObjectProgram(program).empty());
}

void CheckFrames(std::span<const std::uint8_t> file) {
  const std::optional<std::vector<zepbc::download::ObjectFrame>> frames = zepbc::download::PlanObjectFrames(file);
  if (!frames) return;
  std::size_t next = 0;
  for (const zepbc::download::ObjectFrame& frame : *frames) {
    Require(frame.offset == next && frame.size > 0 && frame.size <= file.size() - frame.offset);
    next = frame.offset + frame.size;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  const zepbc::base::Result<zepbc::codegen::ObjectProgram> read = zepbc::codegen::ReadObjectProgram(file);
  // A refusal always names what is wrong: the download and `zepbc dump` show it.
  Require(read.ok() || !read.message().empty());
  if (read.ok()) CheckProgram(*read, size);
  CheckFrames(file);
  return 0;
}
