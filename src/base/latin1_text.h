#pragma once

// Program text is bytes: each one is the character U+00XX (Latin-1). Clients speak UTF-8;
// these convert at the protocol's edge.

#include <cstddef>
#include <string>
#include <string_view>

namespace zepbc::base {

// The character replacing one beyond Latin-1 in program bytes.
inline constexpr char kUnmappableByte = '?';

// The length of the UTF-8 sequence a lead byte starts.
std::size_t Utf8SequenceLength(unsigned char lead);

// The UTF-8 text of 8-bit program bytes.
std::string Latin1ToUtf8(std::string_view bytes);
// The program bytes of UTF-8 text: a character beyond Latin-1 becomes kUnmappableByte.
std::string Utf8ToLatin1(std::string_view utf8);
// The same, appended to `bytes` (a document converted line by line makes no string per line).
void AppendUtf8AsLatin1(std::string_view utf8, std::string& bytes);

}  // namespace zepbc::base
