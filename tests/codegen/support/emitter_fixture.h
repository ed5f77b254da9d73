#pragma once

// A small harness that drives the emitter the way the parser does: declare variables,
// record items with owners and depths, flush, and compare the code written.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/emitter.h"
#include "language/pending_items.h"
#include "language/symbol_tables.h"
#include "language/token_codes.h"

namespace zepbc::codegen::testing {

// "69 00 00 3A" -> bytes.
std::vector<std::uint8_t> Hex(std::string_view text);
std::string ToHex(const std::vector<std::uint8_t>& bytes);

struct Bounds {
  int lower1 = 0, upper1 = 0, lower2 = 0, upper2 = 0;
};

class EmitterTest : public ::testing::Test {
 protected:
  EmitterTest() : emitter(tables) {
    emitter.BeginPass2();
  }

  // Declares the next variable of `type` and gives it its slot, as pass 2's first reference does.
  int Declare(language::VariableType type, std::string_view name, int dims = 0, Bounds bounds = {});
  int String(std::string_view text) { return tables.strings.Add(text); }

  void Record(language::TokenCode code, int value, language::TokenCode owner, int depth) {
    ASSERT_TRUE(items.Append({code, value, owner, depth, 0}));
  }
  // Records operator/separator characters, each as its own item.
  void Operators(std::string_view characters, language::TokenCode owner, int depth) {
    for (char c : characters) Record(static_cast<unsigned char>(c), 0, owner, depth);
  }

  std::string Code() const { return ToHex(emitter.object().code()); }

  language::SymbolTables tables;
  language::PendingItemList items;
  Emitter emitter;
};

}  // namespace zepbc::codegen::testing
