/*
 * Converts between Latin-1 program bytes and UTF-8 text, where one byte stands for one character
 * on the Latin-1 side and a sequence of one to four bytes on the other.
 */
#include "base/latin1_text.h"

#include <algorithm>
#include <cstdint>

namespace zepbc::base {

namespace {

std::uint32_t DecodeCodePoint(std::string_view sequence) {
  const auto byte = [&sequence](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(sequence[i])); };
  switch (sequence.size()) {
    case 1:
      return byte(0);
    case 2:
      // The masks strip the length and continuation marks: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
      return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
      return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
      return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
  }
}

}  // namespace

std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x80) {
      text.push_back(byte);
    } else {
      // Two bytes are enough for values up to 0xFF: 0xE9 becomes 0xC0 | 3 = C3, then 0x80 | 0x29 =
      // A9.
      text.push_back(static_cast<char>(0xC0 | (value >> 6)));
      text.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
  }
  return text;
}

void AppendUtf8AsLatin1(std::string_view utf8, std::string& bytes) {
  for (std::size_t offset = 0; offset < utf8.size();) {
    // A sequence cut off at the end of the text is shortened to the bytes there are, so decoding
    // stays inside the view.
    const std::size_t length = std::min(Utf8SequenceLength(static_cast<unsigned char>(utf8[offset])), utf8.size() - offset);
    const std::uint32_t codePoint = DecodeCodePoint(utf8.substr(offset, length));
    bytes.push_back(codePoint <= 0xFF ? static_cast<char>(codePoint) : kUnmappableByte);
    offset += length;
  }
}

std::string Utf8ToLatin1(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  AppendUtf8AsLatin1(utf8, bytes);
  return bytes;
}

}  // namespace zepbc::base
