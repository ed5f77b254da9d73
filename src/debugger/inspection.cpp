// What a stopped program shows: its frames, its variables by scope, array elements, the
// screen and the data files, and expressions evaluated on its storage.

#include <algorithm>
#include <cctype>

#include "debugger/debugger.h"
#include "simulator/variables.h"

namespace zepbc::debugger {

namespace {

using simulator::NamedVariable;
using simulator::VariableKind;

struct ScopeRow {
  ScopeKind kind;
  std::string_view name;
};
constexpr ScopeRow kScopeRows[] = {
    {ScopeKind::kInteger, "Integer"}, {ScopeKind::kLong, "Long"},     {ScopeKind::kReal, "Real"},
    {ScopeKind::kString, "String"},   {ScopeKind::kScreen, "Screen"}, {ScopeKind::kFiles, "Files"},
};
static_assert(std::size(kScopeRows) == std::size(kScopeKinds));

// The scopes of variables are in the order of the variable kinds.
static_assert(static_cast<int>(ScopeKind::kInteger) == static_cast<int>(VariableKind::kInteger) &&
              static_cast<int>(ScopeKind::kString) == static_cast<int>(VariableKind::kString));
VariableKind KindOfScope(ScopeKind scope) { return static_cast<VariableKind>(static_cast<int>(scope)); }
std::string TypeName(VariableKind kind) { return std::string(ScopeName(static_cast<ScopeKind>(static_cast<int>(kind)))); }

std::string Bounds(const NamedVariable& variable) {
  std::string text = "(" + std::to_string(variable.lower1) + " TO " + std::to_string(variable.upper1);
  if (variable.dims == 2) text += ", " + std::to_string(variable.lower2) + " TO " + std::to_string(variable.upper2);
  return text + ")";
}

int Rows(const NamedVariable& variable) { return std::max(0, variable.upper1 - variable.lower1 + 1); }
int Columns(const NamedVariable& variable) { return std::max(0, variable.upper2 - variable.lower2 + 1); }

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string RightTrimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// An object program alone names no variable: each slot is shown by its number.
std::vector<NamedVariable> SlotVariables(const simulator::Machine& machine) {
  std::vector<NamedVariable> variables;
  constexpr std::string_view kSuffixes[] = {"%", "&", "!", "$"};
  for (int kind = 0; kind < 4; ++kind) {
    for (std::size_t slot = 0; slot < machine.SlotCount(static_cast<VariableKind>(kind)); ++slot) {
      NamedVariable variable;
      variable.name = "slot " + std::to_string(slot) + std::string(kSuffixes[kind]);
      variable.kind = static_cast<VariableKind>(kind);
      variable.slot = static_cast<std::uint32_t>(slot);
      variables.push_back(std::move(variable));
    }
  }
  return variables;
}

template <class T>
std::vector<T> Page(std::vector<T> rows, std::size_t start, std::size_t count) {
  if (start >= rows.size()) return {};
  rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(start));
  if (count != 0 && count < rows.size()) rows.resize(count);
  return rows;
}

// "NAME" or "NAME(I)": the name and the index.
struct ArrayPath {
  std::string name;
  std::optional<int> index;
};
std::optional<ArrayPath> ParsePath(std::string_view text) {
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos) return ArrayPath{Upper(text), std::nullopt};
  if (!text.ends_with(')')) return std::nullopt;
  const std::string inner(text.substr(open + 1, text.size() - open - 2));
  try {
    std::size_t used = 0;
    const int index = std::stoi(inner, &used);
    if (used != inner.size()) return std::nullopt;
    return ArrayPath{Upper(text.substr(0, open)), index};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::string_view ScopeName(ScopeKind kind) {
  for (const ScopeRow& row : kScopeRows) {
    if (row.kind == kind) return row.name;
  }
  return {};
}

// The routine a call on `callLine` went to: the name after its GOSUB.
std::string Debugger::FrameName(int callLine) const {
  if (callLine < 1 || static_cast<std::size_t>(callLine) > program_.sourceLines.size()) return "subroutine";
  const std::string line = Upper(program_.sourceLines[static_cast<std::size_t>(callLine - 1)]);
  std::size_t at = line.find("GOSUB");
  if (at == std::string::npos) return "subroutine";
  at += 5;
  while (at < line.size() && line[at] == ' ') ++at;
  std::size_t end = at;
  while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) ++end;
  return end > at ? line.substr(at, end - at) : "subroutine";
}

std::vector<Frame> Debugger::StackTrace() const {
  const std::vector<int> returns = machine_->GosubReturnLines();  // the outermost first
  const std::size_t depth = returns.size();
  std::vector<Frame> frames;
  for (std::size_t frame = 0; frame <= depth; ++frame) {
    // Frame k stands at the line of the call that frame k - 1 was made from.
    const int line = frame == 0 ? CurrentLine() : returns[depth - frame];
    const std::string name = frame == depth ? "main program" : FrameName(returns[depth - frame - 1]);
    frames.push_back({static_cast<int>(frame), name, line});
  }
  return frames;
}

std::vector<VariableView> Debugger::Variables(ScopeKind scope) const {
  std::vector<VariableView> rows;
  if (scope == ScopeKind::kScreen) {
    const simulator::Screen& screen = machine_->devices().screen;
    for (int row = 1; row <= screen.size().rows; ++row) {
      rows.push_back({"row " + std::to_string(row), RightTrimmed(screen.RowText(row)), "", 0});
    }
    return rows;
  }
  if (scope == ScopeKind::kFiles) {
    const simulator::SimulationFiles& files = machine_->devices().files;
    const auto add = [&rows](std::string name, std::size_t records) {
      if (records > 0) rows.push_back({std::move(name), std::to_string(records) + (records == 1 ? " record" : " records"), "", static_cast<int>(records)});
    };
    for (int file = 1; file <= static_cast<int>(settings::kTransactionFileCount); ++file) {
      add(simulator::SimulationFiles::TransactionFileName(file), files.Transactions(file).size());
    }
    for (int file = 1; file <= static_cast<int>(settings::kDbfFileCount); ++file) {
      add(simulator::SimulationFiles::DbfFileName(file), files.Records(file).size());
    }
    return rows;
  }
  const VariableKind kind = KindOfScope(scope);
  const std::vector<NamedVariable> variables = program_.hasSource ? program_.variables : SlotVariables(*machine_);
  for (const NamedVariable& variable : variables) {
    if (variable.kind != kind) continue;
    if (variable.dims == 0) {
      rows.push_back({variable.name, simulator::ShowSlot(*machine_, kind, variable.slot), TypeName(kind), 0});
    } else {
      rows.push_back({variable.name, Bounds(variable), TypeName(kind), Rows(variable)});
    }
  }
  return rows;
}

std::vector<VariableView> Debugger::Elements(std::string_view arrayOrRow, std::size_t start, std::size_t count) const {
  std::vector<VariableView> rows;
  const simulator::SimulationFiles& files = machine_->devices().files;
  const auto records = [&](const std::vector<std::string>& data) {
    for (std::size_t record = 0; record < data.size(); ++record) rows.push_back({std::to_string(record + 1), "\"" + data[record] + "\"", "String", 0});
  };
  for (int file = 1; file <= static_cast<int>(settings::kTransactionFileCount); ++file) {
    if (arrayOrRow == simulator::SimulationFiles::TransactionFileName(file)) records(files.Transactions(file));
  }
  for (int file = 1; file <= static_cast<int>(settings::kDbfFileCount); ++file) {
    if (arrayOrRow == simulator::SimulationFiles::DbfFileName(file)) records(files.Records(file));
  }
  if (!rows.empty()) return Page(std::move(rows), start, count);

  const std::optional<ArrayPath> path = ParsePath(arrayOrRow);
  if (!path) return rows;
  const auto variable = std::ranges::find_if(program_.variables, [&](const NamedVariable& v) { return v.name == path->name && v.dims > 0; });
  if (variable == program_.variables.end()) return rows;
  const std::string type = TypeName(variable->kind);
  if (variable->dims == 1 && !path->index) {
    for (int i = variable->lower1; i <= variable->upper1; ++i) {
      const auto slot = variable->slot + static_cast<std::uint32_t>(i - variable->lower1);
      rows.push_back({variable->name + "(" + std::to_string(i) + ")", simulator::ShowSlot(*machine_, variable->kind, slot), type, 0});
    }
  } else if (variable->dims == 2 && !path->index) {
    for (int i = variable->lower1; i <= variable->upper1; ++i) {
      rows.push_back({variable->name + "(" + std::to_string(i) + ")", "(" + std::to_string(variable->lower2) + " TO " + std::to_string(variable->upper2) + ")", type, Columns(*variable)});
    }
  } else if (variable->dims == 2 && *path->index >= variable->lower1 && *path->index <= variable->upper1) {
    const int i = *path->index;
    for (int j = variable->lower2; j <= variable->upper2; ++j) {
      const auto slot = variable->slot + static_cast<std::uint32_t>((i - variable->lower1) * Columns(*variable) + (j - variable->lower2));
      rows.push_back({variable->name + "(" + std::to_string(i) + ", " + std::to_string(j) + ")", simulator::ShowSlot(*machine_, variable->kind, slot), type, 0});
    }
  }
  return Page(std::move(rows), start, count);
}

base::Result<Evaluation> Debugger::Evaluate(std::string_view expression) const {
  base::Result<EvaluatedValue> value = evaluator_->Evaluate(expression, *machine_);
  if (!value.ok()) return value.failure();
  const std::string& printed = value->printed;
  return Evaluation{simulator::IsString(value->value) ? "\"" + printed + "\"" : printed, value->value};
}

base::Result<Evaluation> Debugger::SetVariable(std::string_view target, std::string_view valueExpression) {
  const base::Status assigned = evaluator_->Assign(target, valueExpression, *machine_);
  if (!assigned.ok()) return assigned.failure();
  return Evaluate(target);
}

}  // namespace zepbc::debugger
