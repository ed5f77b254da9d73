// IF, ELSE, ELSE IF, END IF, END, FOR, NEXT, WHILE, WEND, EXIT, GOTO, GOSUB, RETURN, SUB,
// END SUB and label definitions. Pass 1 decides every jump target and writes it into the
// jump-target table; pass 2 hands the resolved targets to the emitter.
#include <algorithm>

#include "compiler/compile_session.h"
#include "compiler/messages.h"
#include "compiler/statements.h"

namespace zepbc::compiler {

namespace token = language::token;
using language::BranchKind;
using language::ForRecord;
using language::IfRecord;
using language::StructureState;
using language::TokenCode;

namespace {

StructureState& Structures(CompileSession& session) { return session.state().structures; }
language::JumpTargetTable& Jumps(CompileSession& session) { return session.tables().jumpTargets; }
bool Pass1(CompileSession& session) { return session.state().InPass1(); }
std::int32_t SourceLine(CompileSession& session) { return session.state().lineNumber; }
std::int32_t& ParsingLine(CompileSession& session) { return session.state().parsingLine; }

// The record of the innermost open IF, or nullptr beyond the stack.
IfRecord* TopIf(CompileSession& session) {
  StructureState& structures = Structures(session);
  const std::int32_t depth = structures.ifs.Depth();
  if (depth < 1 || depth > language::kIfNestingLimit) return nullptr;
  return &structures.ifStack[static_cast<std::size_t>(depth)];
}

ForRecord* TopFor(CompileSession& session) {
  StructureState& structures = Structures(session);
  const std::int32_t depth = structures.fors.Depth();
  if (depth < 1 || depth > language::kForNestingLimit) return nullptr;
  return &structures.forStack[static_cast<std::size_t>(depth)];
}

language::WhileRecord* TopWhile(CompileSession& session) {
  StructureState& structures = Structures(session);
  const std::int32_t depth = structures.whiles.Depth();
  if (depth < 1 || depth > language::kWhileNestingLimit) return nullptr;
  return &structures.whileStack[static_cast<std::size_t>(depth)];
}

// Forgets the innermost open loop of `kind` (NEXT closes a FOR, WEND a WHILE).
void CloseLoop(CompileSession& session, TokenCode kind) {
  std::vector<TokenCode>& loops = Structures(session).openLoops;
  const auto found = std::find(loops.rbegin(), loops.rend(), kind);
  if (found != loops.rend()) loops.erase(std::next(found).base());
}

// Every EXIT of a closing loop jumps to the line after its NEXT or WEND.
void ResolveExits(CompileSession& session, std::vector<std::int32_t>& exits, std::int32_t target) {
  for (std::int32_t exitLine : exits) Jumps(session).Set(exitLine, target);
  exits.clear();
  Structures(session).pendingExit = 0;
}

// Appends a branch to the open IF; the previous branch's false jump lands on `nextLine`.
bool AddBranch(CompileSession& session, IfRecord& record, std::int32_t line, BranchKind kind,
               std::int32_t nextLine) {
  const std::int32_t n = record.count;
  if (n >= language::kElseBranchLimit) {
    session.ReportError(message::kTooManyElse);
    return false;
  }
  record.branches[static_cast<std::size_t>(n)] = {line, kind};
  record.count = n + 1;
  const std::int32_t previous =
      n == 0 ? record.ifLine : record.branches[static_cast<std::size_t>(n - 1)].line;
  Jumps(session).Set(previous, nextLine);
  return true;
}

// A condition that fails without a message (nothing after IF, unbalanced groups, an
// expression that stops before a statement word) is still an error of the line: after IF
// and ELSE the pass driver goes on with the line, so nothing else would report it and the
// rest would compile as a statement. The first error of a line stays the listed one.
bool ParseCondition(CompileSession& session, TokenCode owner) {
  if (session.parser().Condition(true, owner)) return true;
  session.ReportSyntaxError();
  return false;
}

// The ELSE part of a single-line IF: s1 (on parsing line k + 1) jumps past the line, the
// ELSE statement gets parsing line k + 2 of its own.
void CompileSingleLineElse(CompileSession& session) {
  std::int32_t& line = ParsingLine(session);
  if (Pass1(session)) Jumps(session).Set(line, line + 2);
  session.emitter().SingleLineElse(Jumps(session).Get(line), line, session.state().lineNumber);
  ++line;
  session.Advance();
  DispatchThenElse(session);
}

}  // namespace

// IF condition THEN <line end>                       (block form, closed by END IF)
// IF condition THEN statement [ELSE statement]       (single-line form)
void CompileIf(CompileSession& session) {
  NestingScope nesting(session);
  StructureState& structures = Structures(session);
  structures.ifs.Open(SourceLine(session));  // stays open after a failure: the line had an error
  if (structures.ifs.Depth() > language::kIfNestingLimit) {
    session.ReportError(message::kIfTooDeep);
    return;
  }
  ExpressionParser& parser = session.parser();
  if (!ParseCondition(session, token::kIf) || !parser.Expect(token::kThen, 0)) return;
  session.Advance();
  std::int32_t& line = ParsingLine(session);
  if (language::IsLineEnd(session.token())) {
    if (Pass1(session)) {
      // Only the branches below the count are ever read: the array is not cleared.
      IfRecord& record = *TopIf(session);
      record.ifLine = line;
      record.count = 0;
    }
    session.emitter().IfCondition(session.items(), Jumps(session).Get(line));
    session.CheckEmitterCapacity();
    return;
  }
  // Single-line form: the false jump goes to the parsing line after the THEN statement.
  if (Pass1(session)) Jumps(session).Set(line, line + 2);
  session.RequireLineEnd();
  session.emitter().IfCondition(session.items(), Jumps(session).Get(line));
  session.CheckEmitterCapacity();
  ++line;
  session.SetThenPart(true);
  DispatchThenElse(session);
  session.SetThenPart(false);
  // Recorded without an owner: an item left in front of the ELSE statement's items would
  // make them look nested.
  if (parser.Accept(token::kElse, 0)) CompileSingleLineElse(session);
  // The layout above ends with the line: a further statement would land on the parsing
  // line the false jump targets.
  if (!language::IsLineEnd(session.token())) session.ReportSyntaxError();
  structures.ifs.Close();
}

// ELSE | ELSE IF condition THEN
void CompileElse(CompileSession& session) {
  StructureState& structures = Structures(session);
  if (structures.ifs.Depth() < 1) {
    session.ReportError(message::kUnexpectedElse);
    return;
  }
  NestingScope nesting(session);
  session.Advance();
  ExpressionParser& parser = session.parser();
  std::int32_t& line = ParsingLine(session);
  IfRecord* record = TopIf(session);
  if (parser.Accept(token::kIf, 0)) {
    if (ParseCondition(session, token::kElseIf) && parser.Expect(token::kThen, 0)) {
      if (Pass1(session) && record != nullptr &&
          !AddBranch(session, *record, line + 1, BranchKind::kElseIf, line + 1)) {
        return;
      }
      session.emitter().ElseIf(session.items(), Jumps(session).Get(line), line,
                               session.state().lineNumber, Jumps(session).Get(line + 1));
      session.CheckEmitterCapacity();
      ++line;
      session.Advance();
      return;
    }
    // The error skipped the line; it is then taken as a plain ELSE.
  }
  if (!language::IsLineEnd(session.token())) {
    session.ReportSyntaxError();
    return;
  }
  if (Pass1(session) && record != nullptr &&
      !AddBranch(session, *record, line, BranchKind::kElse, line + 1)) {
    return;
  }
  session.emitter().Else(Jumps(session).Get(line));
}

namespace {

// END IF
void CompileEndIf(CompileSession& session) {
  StructureState& structures = Structures(session);
  const std::int32_t endLine = ParsingLine(session);
  IfRecord* record = TopIf(session);
  if (Pass1(session) && record != nullptr) {
    language::JumpTargetTable& jumps = Jumps(session);
    if (record->count == 0) jumps.Set(record->ifLine, endLine + 1);
    for (std::int32_t i = 0; i < record->count; ++i) {
      const language::IfBranch& branch = record->branches[static_cast<std::size_t>(i)];
      // An ELSE IF's line before it holds the jump that ends the previous branch.
      jumps.Set(branch.kind == BranchKind::kElseIf ? branch.line - 1 : branch.line, endLine);
    }
    if (record->count > 0) {
      jumps.Set(record->branches[static_cast<std::size_t>(record->count - 1)].line, endLine);
    }
  }
  const bool closed = structures.ifs.Close();
  // Without ELSE the IF's false jump names the parsing line after END IF.
  session.RequireLineEnd();
  session.Advance();
  if (!closed) session.ReportError(message::kUnexpectedEndIf);
}

// END SUB
void CompileEndSub(CompileSession& session) {
  StructureState& structures = Structures(session);
  session.emitter().Return(std::nullopt);
  const bool closed = structures.subs.Close();
  session.Advance();
  if (!closed) session.ReportError(message::kUnexpectedEndSub);
}

}  // namespace

// END [IF | SUB]
void CompileEnd(CompileSession& session, Dispatcher dispatcher) {
  session.Advance();
  // A plain END writes nothing: the program stops at its end with the final STOP. After
  // THEN it may be followed by the single-line IF's ELSE.
  if (session.AtStatementEnd()) return;
  // END IF and END SUB cannot close anything from inside a single-line IF.
  if (dispatcher == Dispatcher::kThenElse) {
    session.ReportSyntaxError();
    return;
  }
  ExpressionParser& parser = session.parser();
  if (parser.Accept(token::kIf, 0)) return CompileEndIf(session);
  if (parser.Accept(token::kSub, 0)) return CompileEndSub(session);
  session.ReportSyntaxError();
}

namespace {

// Reads the STEP clause's items: one integer constant or variable, optionally after a unary
// minus. Returns false when the step is anything else.
// step = ["-"] (integer-constant | integer-variable)
bool ReadStep(CompileSession& session, ForRecord& record) {
  const language::PendingItemList& items = session.items();
  int first = 1;
  char sign = '+';
  if (items.Count() == 2 && items.At(1).code == token::kUnaryMinus) {
    first = 2;
    sign = '-';
  } else if (items.Count() != 1) {
    return false;
  }
  StructureState& structures = Structures(session);
  session.tables().forSigns.Set(structures.forCount++, sign);
  record.sign = sign;
  const language::PendingItem& step = items.At(first);
  if (step.owner != token::kStep) return false;
  if (step.code == token::kIntegerConstant) {
    record.stepKind = language::StepKind::kConstant;
  } else if (step.code == token::kIntegerVariable) {
    record.stepKind = language::StepKind::kVariable;
  } else {
    return false;
  }
  record.stepValue = step.value;
  return true;
}

}  // namespace

// FOR integer-variable "=" numeric TO numeric [STEP step]
void CompileFor(CompileSession& session) {
  NestingScope nesting(session);
  StructureState& structures = Structures(session);
  structures.fors.Open(SourceLine(session));  // stays open after a failure, so its NEXT still matches
  structures.openLoops.push_back(token::kFor);
  ForRecord* record = TopFor(session);
  if (record == nullptr) {
    session.ReportError(message::kForTooDeep);
    return;
  }
  record->exits.clear();
  ExpressionParser& parser = session.parser();
  if (!parser.AdvanceExpect(token::kIntegerVariable, 0)) return;
  record->variable = session.value();
  if (!parser.AdvanceExpect(token::kEqual, 0)) return;
  if (!parser.NumericExpression(true, token::kFor)) return;
  std::int32_t& line = ParsingLine(session);
  record->testLine = line + 1;
  session.emitter().ForStart(session.items(), record->variable, line, session.state().lineNumber);
  session.CheckEmitterCapacity();
  ++line;
  if (!parser.Expect(token::kTo, 0)) return;
  if (!parser.NumericExpression(true, token::kTo)) return;
  // Pass 2 writes the test before it reads the STEP clause: the sign is pass 1's.
  session.emitter().ForTest(session.items(), record->variable,
                            session.tables().forSigns.Get(structures.forCount),
                            Jumps(session).Get(record->testLine));
  session.CheckEmitterCapacity();
  session.items().Clear();  // only the STEP clause records from here on
  if (language::IsLineEnd(session.token())) {
    record->stepKind = language::StepKind::kConstant;
    record->stepValue = 1;
    record->sign = '+';
    session.tables().forSigns.Set(structures.forCount++, '+');
    return;
  }
  if (!parser.Expect(token::kStep, 0)) return;
  parser.NumericExpression(true, token::kStep);
  if (!ReadStep(session, *record)) session.ReportError(message::kStepNotInteger);
  session.items().Clear();  // the step's items are inspected, never flushed
}

// NEXT [integer-variable]
void CompileNext(CompileSession& session) {
  StructureState& structures = Structures(session);
  if (structures.fors.Depth() < 1) {
    session.ReportError(message::kNextWithoutFor);
    return;
  }
  ForRecord* record = TopFor(session);
  const std::int32_t after = ParsingLine(session) + 1;
  session.RequireLineEnd();  // the loop test and every EXIT jump to `after`
  if (record != nullptr) {
    if (Pass1(session)) Jumps(session).Set(record->testLine, after);
    ResolveExits(session, record->exits, after);
  }
  session.Advance();
  bool ok = true;
  if (!language::IsLineEnd(session.token())) {
    ok = session.parser().Expect(token::kIntegerVariable, 0);
    if (ok) session.Advance();
  }
  if (ok && record != nullptr) {
    const codegen::ForStep step{record->stepKind == language::StepKind::kVariable, record->stepValue};
    session.emitter().Next(record->variable, step, record->sign, record->testLine);
  }
  structures.fors.Close();
  CloseLoop(session, token::kFor);
}

// WHILE condition
void CompileWhile(CompileSession& session) {
  NestingScope nesting(session);
  StructureState& structures = Structures(session);
  const bool ok = ParseCondition(session, token::kWhile);
  // Opened also after a failed condition, so its WEND still matches.
  structures.whiles.Open(SourceLine(session));
  structures.openLoops.push_back(token::kWhile);
  language::WhileRecord* record = TopWhile(session);
  if (record == nullptr) {
    session.ReportError(message::kWhileTooDeep);
    return;
  }
  const std::int32_t line = ParsingLine(session);
  record->line = line;
  record->exits.clear();
  if (!ok) return;
  session.emitter().While(session.items(), Jumps(session).Get(line));
  session.CheckEmitterCapacity();
}

// WEND
void CompileWend(CompileSession& session) {
  StructureState& structures = Structures(session);
  if (structures.whiles.Depth() < 1) {
    session.ReportError(message::kWendWithoutWhile);
    return;
  }
  session.RequireLineEnd();  // the loop test and every EXIT jump to the line after WEND
  if (language::WhileRecord* record = TopWhile(session)) {
    const std::int32_t after = ParsingLine(session) + 1;
    if (Pass1(session)) Jumps(session).Set(record->line, after);
    ResolveExits(session, record->exits, after);
    session.emitter().Jump(record->line);
  }
  structures.whiles.Close();
  CloseLoop(session, token::kWhile);
  session.Advance();
}

// EXIT
void CompileExit(CompileSession& session) {
  StructureState& structures = Structures(session);
  if (structures.openLoops.empty()) {
    session.ReportError(message::kExitOutsideLoop);
    return;
  }
  const std::int32_t line = ParsingLine(session);
  // The innermost open loop closes first; its NEXT or WEND resolves this jump.
  if (structures.openLoops.back() == token::kFor) {
    if (ForRecord* record = TopFor(session)) record->exits.push_back(line);
  } else if (language::WhileRecord* record = TopWhile(session)) {
    record->exits.push_back(line);
  }
  structures.pendingExit = line;
  session.emitter().Jump(Jumps(session).Get(line));
  session.Advance();
}

// GOTO label
void CompileGoto(CompileSession& session) {
  if (!session.parser().AdvanceExpect(token::kLabel, 0)) return;
  session.emitter().Jump(session.value());
  session.Advance();
}

// GOSUB label
void CompileGosub(CompileSession& session) {
  if (!session.parser().AdvanceExpect(token::kLabel, 0)) return;
  session.emitter().CallSub(session.value());
  session.Advance();
}

// RETURN [label]
void CompileReturn(CompileSession& session) {
  StructureState& structures = Structures(session);
  session.Advance();
  if (session.parser().Accept(token::kLabel, 0)) {
    structures.returnToLabel = true;
    session.emitter().Return(session.value());
    session.Advance();
    return;
  }
  structures.returnToLabel = false;
  session.emitter().Return(std::nullopt);
}

// SUB name ["(" ")"]
void CompileSub(CompileSession& session) {
  StructureState& structures = Structures(session);
  structures.subs.Open(SourceLine(session));
  if (structures.subs.Depth() > 1) {
    session.ReportError(message::kSubNested);
    return;
  }
  ExpressionParser& parser = session.parser();
  // The lexer defines the name after SUB as a label of this parsing line.
  if (!parser.AdvanceExpect(token::kLabel, 0)) return;
  session.Advance();
  // Only an empty parameter list is allowed.
  if (parser.Accept(token::kOpenParen, 0) && parser.AdvanceExpect(token::kCloseParen, 0)) {
    session.Advance();
  }
}

// label-definition = name ":" | line-number          (the lexer has defined it)
void CompileLabelDefinition(CompileSession& session) { session.Advance(); }

}  // namespace zepbc::compiler
