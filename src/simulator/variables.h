#pragma once

// The program's variables by their source names, from the compiler's symbol tables (an
// object program alone carries only slots), and their values in a running machine.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "language/symbol_tables.h"
#include "simulator/machine.h"

namespace zepbc::simulator {

struct NamedVariable {
  std::string name;  // as the program writes it: with its type suffix, integers without one
  VariableKind kind = VariableKind::kInteger;
  std::uint32_t slot = 0;
  int dims = 0;
  int lower1 = 0, upper1 = 0, lower2 = 0, upper2 = 0;
};

// Every variable of the four tables, integers first, each table in the order of creation.
// The tables must be those of a finished pass 2 (the slots are assigned there).
std::vector<NamedVariable> NamedVariables(const language::SymbolTables& tables);

// An integer variable may be written with its "%" or without it (QTY% and QTY are one
// variable, and the tables keep the bare name): each integer is named as the program first
// writes it. `source` is the program's text; strings and comments are not looked into.
void SpellIntegersAsWritten(std::vector<NamedVariable>& variables, std::string_view source);

// One slot's value as PRINT would show it, strings in quotes; "?" outside the storage.
std::string ShowSlot(const Machine& machine, VariableKind kind, std::uint32_t slot);

// A variable's value as PRINT would show it, strings in quotes; an array's elements joined by
// ", " (at most `maxElements`, then "...").
inline constexpr std::size_t kShownArrayElements = 20;
std::string ShowValue(const Machine& machine, const NamedVariable& variable,
                      std::size_t maxElements = kShownArrayElements);

}  // namespace zepbc::simulator
