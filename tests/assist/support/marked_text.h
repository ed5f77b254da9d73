#pragma once

#include <string>
#include <string_view>

#include "assist/language_service.h"

namespace zepbc::assist::testing {

// A program with its cursor written as "|" (a byte the language has no use for).
struct MarkedText {
  std::string text;
  Position cursor;
};

inline MarkedText Mark(std::string_view marked) {
  MarkedText result;
  Position at;
  for (char c : marked) {
    if (c == '|') {
      result.cursor = at;
      continue;
    }
    result.text.push_back(c);
    if (c == '\n') {
      ++at.line;
      at.column = 0;
    } else {
      ++at.column;
    }
  }
  return result;
}

}  // namespace zepbc::assist::testing
