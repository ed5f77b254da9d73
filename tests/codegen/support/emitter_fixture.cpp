/*
 * Turns spaced hex into bytes and back, and enters variables directly into the symbol tables that
 * the fixture's emitter was built on.
 */
#include "codegen/support/emitter_fixture.h"

#include <cstdio>
#include <sstream>

namespace zepbc::codegen::testing {

// Whitespace must separate the bytes: "69 00" gives two, but "6900" is read as one number and cut
// to 00.
std::vector<std::uint8_t> Hex(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  std::istringstream in{std::string(text)};
  std::string pair;
  while (in >> pair) bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
  return bytes;
}

std::string ToHex(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (std::uint8_t byte : bytes) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X", byte);
    if (!text.empty()) text += ' ';
    text += pair;
  }
  return text;
}

int EmitterTest::Declare(language::VariableType type, std::string_view name, int dims, Bounds bounds) {
  language::VariableTable& table = tables.Variables(type);
  const int index = table.Add(name, dims);
  language::VariableRecord* record = table.MutableRecord(index);
  record->lower1 = bounds.lower1;
  record->upper1 = bounds.upper1;
  record->lower2 = bounds.lower2;
  record->upper2 = bounds.upper2;
  table.AssignSlot(index);
  // The index that Add gave, not the slot from AssignSlot.
  return index;
}

}  // namespace zepbc::codegen::testing
