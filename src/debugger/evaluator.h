#pragma once

// Expressions and assignments of the dialect on a running program's storage, by the
// project's own compiler and simulator: the text is compiled after declarations that give
// every variable of the program its own slot again, and the statement runs on a machine
// that holds a copy of the program's storage. Nothing here is a second expression language.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "debugger/debug_program.h"
#include "simulator/machine.h"

namespace zepbc::debugger {

// What an evaluation gives: the value and how PRINT shows it.
struct EvaluatedValue {
  simulator::Value value;
  std::string printed;  // as PRINT shows it (a string's text without quotes)
};

// An evaluation may call functions but runs no loop of the program: beyond this many
// elements it is stopped.
inline constexpr std::uint64_t kMaxEvaluationSteps = 100'000;
// Compiled statements kept for conditions and watches that come again; beyond, the cache
// starts afresh.
inline constexpr std::size_t kMaxCachedStatements = 256;

class Evaluator {
 public:
  // `programClock` is the program's: an evaluation reads its time and never moves it.
  Evaluator(const DebugProgram& program, simulator::Clock& programClock);
  ~Evaluator();

  // The value of `expression` on the storage of `machine`; the machine is not changed.
  base::Result<EvaluatedValue> Evaluate(std::string_view expression, const simulator::Machine& machine) const;
  // Why `expression` cannot be evaluated at all (the compiler's message), or nothing when one
  // of its forms compiles.
  std::optional<std::string> CompileError(std::string_view expression) const;
  // `target = (valueExpression)` on a copy of the storage, written back only when it ran
  // without error.
  base::Status Assign(std::string_view target, std::string_view valueExpression, simulator::Machine& machine) const;

 private:
  struct Compiled {
    std::optional<codegen::ObjectProgram> program;
    std::string error;                // the compiler's message when it did not build
    std::uint32_t resultSlot = 0;     // the string result variable's slot
    bool newVariables = false;        // the text names variables the program does not have
  };
  const Compiled& CompileStatement(const std::string& statement) const;
  // The statements that give the value of `expression`: as a string, a number, a condition.
  std::string StringForm(const std::string& expression) const { return resultName_ + " = " + expression; }
  static std::string NumberForm(const std::string& expression) { return "PRINT " + expression + ";"; }
  std::string ConditionForm(const std::string& expression) const {
    return "IF " + expression + " THEN " + resultName_ + " = \"-1\" ELSE " + resultName_ + " = \"0\"";
  }
  // Why a statement gave no value; `ran`: it compiled, and running it failed.
  struct Failure {
    std::string message;
    bool ran = false;
  };
  // Runs a compiled statement on a copy of `machine`'s storage; the machine that ran it.
  base::Result<std::unique_ptr<simulator::Machine>, Failure> RunOn(const Compiled& compiled,
                                                                   const simulator::Machine& machine) const;

  const DebugProgram& program_;
  std::unique_ptr<simulator::Clock> clock_;
  std::string declarations_;  // the program's variables in the order of their slots
  std::string entryLabel_;
  std::string resultName_;
  mutable std::map<std::string, Compiled, std::less<>> cache_;
};

}  // namespace zepbc::debugger
