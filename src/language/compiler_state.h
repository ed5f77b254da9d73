#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "language/program_limits.h"
#include "language/target_terminal.h"
#include "language/token_codes.h"

namespace zepbc::language {

enum class CompilePass : std::uint8_t { kPass1 = 0, kPass2 = 1 };

enum class BranchKind : std::uint8_t { kElseIf, kElse };

struct IfBranch {
  std::int32_t line = 0;  // ELSE IF: the parsing line of its condition; ELSE: its jump line
  BranchKind kind = BranchKind::kElse;
};

struct IfRecord {
  std::int32_t ifLine = 0;  // parsing line of the IF
  std::array<IfBranch, kElseBranchLimit> branches{};
  std::int32_t count = 0;
};

enum class StepKind : std::uint8_t { kConstant, kVariable };

struct ForRecord {
  std::int32_t variable = 0;  // index of the loop's integer variable
  std::int32_t testLine = 0;  // parsing line that holds the loop test
  StepKind stepKind = StepKind::kConstant;
  std::int32_t stepValue = 1;  // the constant, or the step variable's index
  char sign = '+';
  // Parsing lines of the EXITs inside this loop, resolved by its NEXT.
  std::vector<std::int32_t> exits;
};

struct WhileRecord {
  std::int32_t line = 0;  // parsing line of the WHILE (its condition)
  std::vector<std::int32_t> exits;  // EXITs inside this loop, resolved by its WEND
};

// The open statements of one kind of structure, innermost last: how deeply they nest and
// the source line each was opened on, so that one left open can be named by its line.
class OpenStatements {
 public:
  std::int32_t Depth() const { return static_cast<std::int32_t>(lines_.size()); }
  void Open(std::int32_t sourceLine) {
    lines_.push_back(sourceLine);
    deepest_ = std::max(deepest_, Depth());
  }
  // The greatest depth since the last Reset.
  std::int32_t Deepest() const { return deepest_; }
  // Closes the innermost one; false when none is open.
  bool Close() {
    if (lines_.empty()) return false;
    lines_.pop_back();
    return true;
  }
  // The source line of the innermost open statement, or nothing.
  std::optional<std::int32_t> InnermostLine() const {
    if (lines_.empty()) return std::nullopt;
    return lines_.back();
  }
  void Reset() {
    lines_.clear();
    deepest_ = 0;
  }

 private:
  std::vector<std::int32_t> lines_;
  std::int32_t deepest_ = 0;
};

// The open control structures. Stack records are numbered from 1 (record 0 unused), so
// the top record is the one at the depth.
struct StructureState {
  // Every opened statement counts, also one beyond its stack (an error) or one whose line
  // failed, so that its closing statement still matches.
  OpenStatements ifs;
  std::array<IfRecord, kIfNestingLimit + 1> ifStack{};
  OpenStatements fors;
  std::array<ForRecord, kForNestingLimit + 1> forStack{};
  std::int32_t forCount = 0;  // FOR statements met so far in this pass (ForSignList index)
  OpenStatements whiles;
  std::array<WhileRecord, kWhileNestingLimit + 1> whileStack{};
  OpenStatements subs;
  // Parsing line of the EXIT being compiled (its jump reads jt[pendingExit]); 0 for none.
  std::int32_t pendingExit = 0;
  bool returnToLabel = false;  // the RETURN being compiled names a label
  // Kind of loop each open loop is, innermost last, so EXIT knows which loop it leaves.
  std::vector<TokenCode> openLoops;

  void Reset() {
    ifs.Reset();
    fors.Reset();
    forCount = 0;
    whiles.Reset();
    subs.Reset();
    pendingExit = 0;
    returnToLabel = false;
    openLoops.clear();
  }
};

// The compile's shared record: what every part of the compiler and the emitter read about
// where the parse stands.
struct CompilerState {
  CompilePass pass = CompilePass::kPass1;
  TargetTerminal target = kDefaultTargetTerminal;
  TokenCode currentToken = token::kEndOfLine;
  std::int32_t currentValue = 0;
  std::int32_t lineNumber = 1;        // physical source line, 1-based
  std::int32_t parsingLine = 1;       // current parsing line, 1-based
  std::int32_t pass1ParsingLines = 0; // parsingLine as pass 1 left it
  bool pass1Ok = true;
  bool pass2Failed = false;
  bool extendedCode = false;   // a keyword of code 512 or above was read on this line
  std::int32_t nestingDepth = 0;
  bool labelListMode = false;  // ON ... GOTO/GOSUB label lists: names are label references
  bool dimInProgress = false;  // new variables are created with dims 1
  std::int32_t dimsOfLastArray = 0;
  StructureState structures;

  bool InPass1() const { return pass == CompilePass::kPass1; }
  bool InPass2() const { return pass == CompilePass::kPass2; }
};

}  // namespace zepbc::language
