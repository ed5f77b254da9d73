#pragma once

// Texts of the settings model are bytes; on screen each byte is one Latin-1 character, the
// same mapping the editor uses for program text.

#include <QString>
#include <string_view>

namespace zepbc::ide {

inline QString LatinText(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace zepbc::ide
