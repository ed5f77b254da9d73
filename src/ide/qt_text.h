#pragma once

// Texts at the Qt boundary: the core keeps its fixed texts as std::string_view of 8-bit
// characters.

#include <QString>

#include <string_view>

namespace zepbc::ide {

inline QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace zepbc::ide
