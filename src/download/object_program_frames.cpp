/*
 * Walks the program front to back with one running offset, turning each part into frames. Both
 * block counts come from the program itself and are read only once their own frame is known to
 * fit. The first part that doesn't fit discards the whole plan.
 */
#include "download/object_program_frames.h"

#include "base/byte_io.h"

namespace zepbc::download {

namespace {

// Appends `count` frames of `size` bytes at `offset` (never past `programSize`); false when
// they do not fit in the program.
bool AppendFrames(std::vector<ObjectFrame>& frames, std::size_t& offset, std::size_t programSize,
                  std::size_t count, std::size_t size) {
  // Dividing what is left avoids a product that could overflow: 130 bytes left hold two 64-byte
  // frames, so a count of 3 fails.
  if (count > (programSize - offset) / size) return false;
  for (std::size_t i = 0; i < count; ++i) {
    frames.push_back({offset, size, size == kBlockSize});
    offset += size;
  }
  return true;
}

}  // namespace

std::optional<std::vector<ObjectFrame>> PlanObjectFrames(std::span<const std::uint8_t> program) {
  std::vector<ObjectFrame> frames;
  std::size_t offset = 0;
  if (!AppendFrames(frames, offset, program.size(), 1, kSlotCountsSize)) return std::nullopt;
  if (!AppendFrames(frames, offset, program.size(), 1, kBlockCountSize)) return std::nullopt;
  const std::size_t lineBlocks = base::ReadU16(program, offset - kBlockCountSize);
  if (!AppendFrames(frames, offset, program.size(), lineBlocks, kBlockSize)) return std::nullopt;
  // Rounds up: 3 line blocks are followed by 2 of these, ending at offset 330.
  if (!AppendFrames(frames, offset, program.size(), (lineBlocks + 1) / 2, kBlockSize)) return std::nullopt;
  if (!AppendFrames(frames, offset, program.size(), 1, kBlockCountSize)) return std::nullopt;
  const std::size_t codeBlocks = base::ReadU16(program, offset - kBlockCountSize);
  if (!AppendFrames(frames, offset, program.size(), codeBlocks, kBlockSize)) return std::nullopt;
  return frames;
}

}  // namespace zepbc::download
