#pragma once

// How an object program is cut into the frames of a download.
//
//   offset                      size        frame
//   0                           8           the four slot counts
//   8                           2           lineBlocks B
//   10                          64 each     B frames: the line start table
//   10 + 64*B                   64 each     (B + 1) / 2 frames: the line number table
//   10 + 64*(B + (B + 1) / 2)   2           codeBlocks M
//   12 + 64*(B + (B + 1) / 2)   64 each     M frames: the code area with its fill
//
// Bytes after the last code block are not sent.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zepbc::download {

inline constexpr std::size_t kSlotCountsSize = 8;
inline constexpr std::size_t kBlockCountSize = 2;
inline constexpr std::size_t kBlockSize = 64;

struct ObjectFrame {
  std::size_t offset;
  std::size_t size;
  bool movesProgress;  // the 64-byte blocks move the progress bar; the small frames do not
};

// The frames of `program` in the order they are sent, or nothing when the program is shorter
// than its own lineBlocks and codeBlocks say (a damaged file).
std::optional<std::vector<ObjectFrame>> PlanObjectFrames(std::span<const std::uint8_t> program);

}  // namespace zepbc::download
