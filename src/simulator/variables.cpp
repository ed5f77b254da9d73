#include "simulator/variables.h"

namespace zepbc::simulator {

namespace {

constexpr char kSuffixes[] = {'\0', '&', '!', '$'};

}  // namespace

std::string ShowSlot(const Machine& machine, VariableKind kind, std::uint32_t slot) {
  const std::optional<Value> value = machine.Slot(kind, slot);
  if (!value) return "?";
  const std::string text = FormatValue(*value, machine.devices().realDecimals);
  return kind == VariableKind::kString ? "\"" + text + "\"" : text;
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
  const std::int64_t rows = std::int64_t{variable.upper1} - variable.lower1 + 1;
  const std::int64_t columns = variable.dims == 2 ? std::int64_t{variable.upper2} - variable.lower2 + 1 : 1;
  const std::int64_t count = rows > 0 && columns > 0 ? rows * columns : 0;
  std::string text;
  for (std::int64_t i = 0; i < count; ++i) {
    if (static_cast<std::size_t>(i) == maxElements) return text + ", ...";
    if (i > 0) text += ", ";
    text += ShowSlot(machine, variable.kind, variable.slot + static_cast<std::uint32_t>(i));
  }
  return text;
}

}  // namespace zepbc::simulator
