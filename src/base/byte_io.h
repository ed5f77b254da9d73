#pragma once

// Little-endian fields on byte spans: every file and wire layout is read and written
// through these, never by copying a struct, so layouts do not depend on the host.

#include <cstddef>
#include <cstdint>
#include <span>

namespace zepbc::base {

using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;

constexpr std::uint16_t ReadU16(ConstBytes bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

constexpr std::uint32_t ReadU32(ConstBytes bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) | (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) |
         (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

constexpr void WriteU16(Bytes bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr void WriteU32(Bytes bytes, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

// True when `count` bytes starting at `offset` lie inside a span of `size` bytes;
// written so that it cannot overflow for untrusted offsets.
constexpr bool FitsIn(std::size_t size, std::size_t offset, std::size_t count) {
  return offset <= size && count <= size - offset;
}

}  // namespace zepbc::base
