/*
 * Converts texts between one-byte Latin-1 and UTF-8; the way out accepts any byte, while the way
 * in stops at the first character it refuses and returns a Failure instead of a partial text.
 */
#include "settings_edit/latin_text.h"

namespace zepbc::settings_edit {
namespace {

bool Printable(unsigned code) { return (code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF); }

}  // namespace

std::string LatinToUtf8(std::string_view latin) {
  std::string utf8;
  for (char c : latin) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (code >> 6));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return utf8;
}

base::Result<std::string> Utf8ToLatin(std::string_view utf8) {
  std::string latin;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    unsigned code = lead;
    if (lead >= 0x80) {
      // Only two-byte sequences reach U+00FF: C2 or C3 and one continuation byte.
      const bool twoByte = (lead == 0xC2 || lead == 0xC3) && i + 1 < utf8.size() &&
                           (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80;
      if (!twoByte) return base::Failure{"only Latin-1 characters can be stored"};
      // C3 A9 gives 0xC0 | 0x29 = 0xE9. The ++i steps over the continuation byte, which would
      // otherwise be taken for a lead byte on the next round and refused.
      code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
    }
    if (!Printable(code)) return base::Failure{"control characters cannot be typed into the field"};
    latin += static_cast<char>(code);
  }
  return latin;
}

}  // namespace zepbc::settings_edit
