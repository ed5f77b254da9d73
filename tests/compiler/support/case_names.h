#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace zepbc::compiler::testing {

// A test-case name from a case's text: letters and digits kept, everything else folded into
// single underscores, prefixed with the case's index so that names stay unique.
inline std::string CaseName(std::size_t index, std::string_view text) {
  std::string name = "c" + std::to_string(index) + "_";
  bool lastWasUnderscore = true;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name.push_back(c);
      lastWasUnderscore = false;
    } else if (!lastWasUnderscore) {
      name.push_back('_');
      lastWasUnderscore = true;
    }
    if (name.size() >= 48) break;
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

}  // namespace zepbc::compiler::testing
