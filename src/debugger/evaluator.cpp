#include "debugger/evaluator.h"

#include <algorithm>
#include <set>

#include "simulator/compile_for_run.h"
#include "simulator/messages.h"

namespace zepbc::debugger {

namespace {

using simulator::Machine;
using simulator::NamedVariable;
using simulator::VariableKind;

constexpr VariableKind kKinds[] = {VariableKind::kInteger, VariableKind::kLong, VariableKind::kReal,
                                   VariableKind::kString};

// A statement that only makes the variable exist; it is never run.
std::string Declaration(const NamedVariable& variable) {
  if (variable.dims == 0) return variable.name + " = " + variable.name;
  std::string bounds = std::to_string(variable.lower1) + " TO " + std::to_string(variable.upper1);
  if (variable.dims == 2) bounds += ", " + std::to_string(variable.lower2) + " TO " + std::to_string(variable.upper2);
  return "DIM " + variable.name + "(" + bounds + ")";
}

// Variables are created in the order the program first names them and get their slots in
// that order, each type apart: declaring them in the order of their slots gives every one
// its slot again.
std::string Declarations(const std::vector<NamedVariable>& variables) {
  std::vector<const NamedVariable*> ordered;
  for (const NamedVariable& variable : variables) ordered.push_back(&variable);
  std::ranges::stable_sort(ordered, [](const NamedVariable* a, const NamedVariable* b) {
    return std::pair(a->kind, a->slot) < std::pair(b->kind, b->slot);
  });
  std::string text;
  for (const NamedVariable* variable : ordered) text += Declaration(*variable) + "\r\n";
  return text;
}

std::string UnusedName(const std::vector<NamedVariable>& variables, const std::string& stem, std::string_view suffix) {
  std::string name = stem;
  for (int n = 1; std::ranges::any_of(variables, [&](const NamedVariable& v) { return v.name == name + std::string(suffix); }); ++n) {
    name = stem + std::to_string(n);
  }
  return name + std::string(suffix);
}

bool SameLayout(const NamedVariable& a, const NamedVariable& b) {
  return a.name == b.name && a.kind == b.kind && a.slot == b.slot && a.dims == b.dims && a.lower1 == b.lower1 &&
         a.upper1 == b.upper1 && a.lower2 == b.lower2 && a.upper2 == b.upper2;
}

// The program's time, read but never moved: a WAIT in an expression must not hold up the
// program being debugged.
class ReadOnlyClock final : public simulator::Clock {
 public:
  explicit ReadOnlyClock(simulator::Clock& program) : program_(program) {}
  std::int64_t NowSeconds() override { return program_.NowSeconds(); }
  void Wait(std::chrono::milliseconds) override {}

 private:
  simulator::Clock& program_;
};

// One line of text: a line break would add statements of its own.
bool IsOneLine(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }

}  // namespace

Evaluator::Evaluator(const DebugProgram& program, simulator::Clock& programClock)
    : program_(program),
      clock_(std::make_unique<ReadOnlyClock>(programClock)),
      declarations_(Declarations(program.variables)),
      entryLabel_("ZZDEBUGENTRY"),
      resultName_(UnusedName(program.variables, "ZZDEBUGRESULT", "$")) {}

Evaluator::~Evaluator() = default;

const Evaluator::Compiled& Evaluator::CompileStatement(const std::string& statement) const {
  if (const auto found = cache_.find(statement); found != cache_.end()) return found->second;
  if (cache_.size() >= kMaxCachedStatements) cache_.clear();
  Compiled& compiled = cache_[statement];
  const std::string text = "GOTO " + entryLabel_ + "\r\n" + declarations_ + entryLabel_ + ":\r\n" + statement + "\r\n";
  simulator::ProgramToRun built =
      simulator::CompileForRun(std::vector<std::uint8_t>(text.begin(), text.end()), program_.target);
  if (!built.program) {
    compiled.error = built.diagnostics.empty() ? "The expression cannot be compiled." : built.diagnostics.front().message;
    return compiled;
  }
  for (const NamedVariable& variable : program_.variables) {
    const auto same = std::ranges::find_if(built.variables, [&](const NamedVariable& v) { return v.name == variable.name; });
    if (same == built.variables.end() || !SameLayout(*same, variable)) {
      compiled.error = "The variables cannot be laid out as the program holds them.";
      return compiled;
    }
  }
  for (const NamedVariable& variable : built.variables) {
    if (variable.name == resultName_) {
      compiled.resultSlot = variable.slot;
    } else if (std::ranges::none_of(program_.variables, [&](const NamedVariable& v) { return v.name == variable.name; })) {
      compiled.error = "No variable " + variable.name + " in the program.";
      compiled.newVariables = true;
      return compiled;
    }
  }
  compiled.program = std::move(built.program);
  return compiled;
}

base::Result<std::unique_ptr<Machine>, Evaluator::Failure> Evaluator::RunOn(const Compiled& compiled,
                                                                             const Machine& machine) const {
  if (!compiled.program) return Failure{compiled.error};
  simulator::MachineSetup setup;
  setup.screen = machine.devices().screen.size();
  setup.clock = clock_.get();
  auto copy = std::make_unique<Machine>(*compiled.program, std::move(setup));
  for (const VariableKind kind : kKinds) {
    for (std::size_t slot = 0; slot < machine.SlotCount(kind); ++slot) {
      copy->SetSlot(kind, static_cast<std::uint32_t>(slot), *machine.Slot(kind, static_cast<std::uint32_t>(slot)));
    }
  }
  copy->devices().screen = machine.devices().screen;
  copy->devices().realDecimals = machine.devices().realDecimals;
  copy->devices().clockOffsetSeconds = machine.devices().clockOffsetSeconds;
  switch (copy->Run(kMaxEvaluationSteps)) {
    case simulator::RunStatus::kStopped:
      return copy;
    case simulator::RunStatus::kError:
      return Failure{copy->error(), true};
    case simulator::RunStatus::kWaitingForInput:
    case simulator::RunStatus::kReady:
      break;
  }
  return Failure{"The expression does not end.", true};
}

// The compiler types an expression as it compiles it, and a comparison is only allowed as a
// condition: the text is tried as a string, as a number and as a condition, and the first
// form that compiles gives the value. When none runs, a failure of a form that compiled
// (a runtime error) says more than the compiler's messages (see CompileError).
base::Result<EvaluatedValue> Evaluator::Evaluate(std::string_view expression, const Machine& machine) const {
  if (!program_.hasSource) return base::Failure{"Expressions need the program's source."};
  if (!IsOneLine(expression)) return base::Failure{"An expression is one line."};
  const std::string text(expression);
  const Compiled& stringForm = CompileStatement(StringForm(text));
  auto asString = RunOn(stringForm, machine);
  if (asString.ok()) {
    const simulator::Value value = *(*asString)->Slot(VariableKind::kString, stringForm.resultSlot);
    return EvaluatedValue{value, std::get<std::string>(value)};
  }
  auto asNumber = RunOn(CompileStatement(NumberForm(text)), machine);
  if (asNumber.ok()) {
    std::string printed = (*asNumber)->devices().transcript;
    return EvaluatedValue{simulator::NumberFromText(printed), std::move(printed)};
  }
  const Compiled& conditionForm = CompileStatement(ConditionForm(text));
  auto asCondition = RunOn(conditionForm, machine);
  if (asCondition.ok()) {
    const simulator::Value value = *(*asCondition)->Slot(VariableKind::kString, conditionForm.resultSlot);
    return EvaluatedValue{simulator::NumberFromText(std::get<std::string>(value)), std::get<std::string>(value)};
  }
  for (const Failure* failure : {&asString.failure(), &asNumber.failure(), &asCondition.failure()}) {
    if (failure->ran) return base::Failure{failure->message};
  }
  return base::Failure{CompileError(text).value_or(asNumber.failure().message)};
}

std::optional<std::string> Evaluator::CompileError(std::string_view expression) const {
  if (!program_.hasSource) return "Expressions need the program's source.";
  if (!IsOneLine(expression)) return "An expression is one line.";
  // A form that compiled but names what the program does not have says more than the
  // compiler's message on the number form.
  const std::string text(expression);
  std::optional<std::string> error;
  for (const std::string& form : {NumberForm(text), StringForm(text), ConditionForm(text)}) {
    const Compiled& compiled = CompileStatement(form);
    if (compiled.program) return std::nullopt;
    if (compiled.newVariables || !error) error = compiled.error;
    if (compiled.newVariables) break;
  }
  return error;
}

base::Status Evaluator::Assign(std::string_view target, std::string_view valueExpression, Machine& machine) const {
  if (!program_.hasSource) return base::Failure{"Variables need the program's source to be set."};
  if (!IsOneLine(target) || !IsOneLine(valueExpression)) return base::Failure{"A value is one line."};
  auto ran = RunOn(CompileStatement(std::string(target) + " = " + std::string(valueExpression)), machine);
  if (!ran.ok()) return base::Failure{ran.failure().message};
  for (const VariableKind kind : kKinds) {
    for (std::size_t slot = 0; slot < machine.SlotCount(kind); ++slot) {
      machine.SetSlot(kind, static_cast<std::uint32_t>(slot), *(*ran)->Slot(kind, static_cast<std::uint32_t>(slot)));
    }
  }
  return {};
}

}  // namespace zepbc::debugger
