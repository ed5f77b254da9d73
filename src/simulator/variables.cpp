/*
 * Lists a compiled program's variables from the symbol tables and prints their values out of a
 * running machine. NamedVariables copies the records, SpellIntegersAsWritten may then rename the
 * integers after a small scan of the source, and ShowValue reads the slots through ShowSlot. The
 * renaming looks integers up by their bare name, so it belongs after NamedVariables; kind and slot
 * tie a variable to the machine, and a changed name does not affect them.
 */
#include "simulator/variables.h"

#include <map>

#include "compiler/char_classes.h"

namespace zepbc::simulator {

namespace {

// Indexed by the table's number, which NamedVariables also casts to VariableKind, so the three
// orders must agree; integers, at index 0, get no suffix.
constexpr char kSuffixes[] = {'\0', '&', '!', '$'};

bool IsLetter(char c) { return (compiler::ClassOf(static_cast<std::uint8_t>(c)) & compiler::kLetter) != 0; }
bool IsWordChar(char c) { return compiler::IsIdentifierChar(static_cast<std::uint8_t>(c)); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Skips to the end of the line (the line feed stays).
std::size_t LineEnd(std::string_view source, std::size_t at) {
  const std::size_t end = source.find('\n', at);
  return end == std::string_view::npos ? source.size() : end;
}

// Each name's first use as the integer it is, with "%" or "" after it; a name with another
// type's suffix is another variable and does not count.
std::map<std::string, bool, std::less<>> FirstIntegerSpellings(std::string_view source) {
  std::map<std::string, bool, std::less<>> withPercent;
  std::size_t at = 0;
  while (at < source.size()) {
    const char c = source[at];
    if (c == '"') {
      const std::size_t close = source.find_first_of("\"\n", at + 1);
      // A string with no closing quote ends at its line end, so it cannot swallow the statements
      // on the next line.
      at = close == std::string_view::npos || source[close] == '\n' ? LineEnd(source, at) : close + 1;
    } else if (c == '\'') {
      at = LineEnd(source, at);
    } else if (IsWordChar(c)) {
      std::size_t end = at;
      std::string word;
      for (; end < source.size() && IsWordChar(source[end]); ++end) word += Upper(source[end]);
      const char after = end < source.size() ? source[end] : '\0';
      if (word == "REM") {
        end = LineEnd(source, end);
      } else if (IsLetter(c) && after != '&' && after != '!' && after != '$') {
        // try_emplace keeps the first entry: QTY% followed later by QTY stays true.
        withPercent.try_emplace(std::move(word), after == '%');
      }
      at = end;
    } else {
      ++at;
    }
  }
  return withPercent;
}

}  // namespace

std::string ShowSlot(const Machine& machine, VariableKind kind, std::uint32_t slot) {
  const std::optional<Value> value = machine.Slot(kind, slot);
  if (!value) return "?";
  const std::string text = FormatValue(*value, machine.devices().realDecimals);
  return kind == VariableKind::kString ? "\"" + text + "\"" : text;
}

void SpellIntegersAsWritten(std::vector<NamedVariable>& variables, std::string_view source) {
  const auto spellings = FirstIntegerSpellings(source);
  for (NamedVariable& variable : variables) {
    if (variable.kind != VariableKind::kInteger) continue;
    const auto found = spellings.find(variable.name);
    if (found != spellings.end() && found->second) variable.name += '%';
  }
}

std::vector<NamedVariable> NamedVariables(const language::SymbolTables& tables) {
  std::vector<NamedVariable> variables;
  for (int type = 0; type < language::kVariableTypeCount; ++type) {
    const language::VariableTable& table = tables.variables[static_cast<std::size_t>(type)];
    for (int index = 0; index < table.Count(); ++index) {
      const language::VariableRecord* record = table.Record(index);
      if (record == nullptr) continue;
      NamedVariable variable;
      variable.name = record->name;
      if (kSuffixes[type] != '\0') variable.name += kSuffixes[type];
      variable.kind = static_cast<VariableKind>(type);
      variable.slot = static_cast<std::uint32_t>(record->slot);
      variable.dims = record->dims;
      variable.lower1 = record->lower1;
      variable.upper1 = record->upper1;
      variable.lower2 = record->lower2;
      variable.upper2 = record->upper2;
      variables.push_back(std::move(variable));
    }
  }
  return variables;
}

std::string ShowValue(const Machine& machine, const NamedVariable& variable, std::size_t maxElements) {
  if (variable.dims == 0) return ShowSlot(machine, variable.kind, variable.slot);
  // Bounds are inclusive, so 0 to 3 gives 4 rows; the 64-bit arithmetic keeps a wide range from
  // overflowing int.
  const std::int64_t rows = std::int64_t{variable.upper1} - variable.lower1 + 1;
  const std::int64_t columns = variable.dims == 2 ? std::int64_t{variable.upper2} - variable.lower2 + 1 : 1;
  const std::int64_t count = rows > 0 && columns > 0 ? rows * columns : 0;
  std::string text;
  for (std::int64_t i = 0; i < count; ++i) {
    // Reached only when more elements remain: with a limit of 20, an array of 20 ends the loop
    // normally and one of 21 gets the dots.
    if (static_cast<std::size_t>(i) == maxElements) return text + ", ...";
    if (i > 0) text += ", ";
    text += ShowSlot(machine, variable.kind, variable.slot + static_cast<std::uint32_t>(i));
  }
  return text;
}

}  // namespace zepbc::simulator
