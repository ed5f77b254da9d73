/*
 * Runs a compiler pass over the work copy and holds what the lexer, parser and emitter share
 * during it: the current token, the pending items, the error state and the listing. RunPass resets
 * that state, picks the lexer's source and lets PassDriver take the program line by line, handing
 * each statement to CompileStatement. Handlers pull tokens through Advance and write code through
 * StatementFlush. Errors skip to the line end and mark the pass failed, so compiling goes on with
 * the next line. Pass 1 must come first, because pass 2 uses its tables, its line count and, if
 * kept, its tape.
 */
#include "compiler/compile_session.h"

#include "compiler/messages.h"
#include "compiler/statements.h"

namespace zepbc::compiler {

namespace token = language::token;
using language::CompilePass;
using language::TokenCode;

CompileSession::CompileSession(language::TargetTerminal target)
    : lexer_(state_, tables_, reader_, *this), parser_(*this), emitter_(tables_) {
  state_.target = target;
}

// ELSE ends a statement only while thenPart_ is set; elsewhere it is an ordinary token that the
// caller has to deal with.
bool CompileSession::AtStatementEnd() const {
  return language::IsLineEnd(state_.currentToken) || (thenPart_ && state_.currentToken == token::kElse);
}

// Stays put at a line end, so a handler or the skipping loop of ReportError cannot run into the
// next line. Only NextLineToken crosses that border.
void CompileSession::Advance() {
  if (language::IsLineEnd(state_.currentToken)) return;
  NextLineToken();
}

void CompileSession::NextLineToken() {
  const language::Token next = lexer_.NextToken();
  state_.currentToken = next.code;
  state_.currentValue = next.value;
}

void CompileSession::MarkFailed() {
  if (state_.InPass1()) {
    state_.pass1Ok = false;
  } else {
    state_.pass2Failed = true;
  }
}

void CompileSession::WriteEntry(std::string_view message) {
  // The first error found on a line is the one listed.
  if (lastEntryLine_ == state_.lineNumber) return;
  lastEntryLine_ = state_.lineNumber;
  Record(LineError(state_.lineNumber, lexer_.TokenColumns(), message));
}

void CompileSession::Record(Diagnostic diagnostic) {
  if (listingCreated_) listing_->Append(ListingText(diagnostic));
  if (diagnosticsKept_) diagnostics_.push_back(std::move(diagnostic));
}

void CompileSession::ReportSyntaxError() { ReportError(message::kSyntaxError); }

void CompileSession::ReportError(std::string_view message) {
  // Written before the skipping below, while the lexer's columns still belong to the offending
  // token.
  WriteEntry(message);
  while (!language::IsLineEnd(state_.currentToken)) Advance();
  items_.Clear();
  MarkFailed();
}

void CompileSession::ReportLexError(std::string_view message) {
  // The lexer abandons the rest of the line itself; the token it is reading still counts.
  WriteEntry(message);
  items_.Clear();
  MarkFailed();
}

// Goes straight to Record, so several of these can be listed for one line. It neither skips tokens
// nor clears the pending items: compiling continues where it was.
void CompileSession::ReportPass2Error(std::string_view message) {
  state_.pass2Failed = true;
  Record(LineError(state_.lineNumber, lexer_.TokenColumns(), message));
}

// The capacity check may report an error, which moves to the line end and empties the items. The
// result is the emitter's own answer, taken before that, and does not tell whether the check
// failed.
bool CompileSession::StatementFlush(TokenCode code, std::optional<std::uint8_t> argByte) {
  const bool topLevel = emitter_.StatementFlush(items_, code, argByte);
  CheckEmitterCapacity();
  return topLevel;
}

void CompileSession::CheckEmitterCapacity() {
  if (!emitter_.tooComplex()) return;
  // Cleared before reporting, or the next flush would find the old flag and report the error again
  // on a good statement.
  emitter_.ClearTooComplex();
  ReportError(message::kStatementTooComplex);
}

// The pass driver: one line at a time, each line's statements dispatched in turn.
class PassDriver {
 public:
  explicit PassDriver(CompileSession& session) : session_(session), state_(session.state_) {}

  void Run() {
    session_.NextLineToken();
    while (state_.currentToken != token::kEndOfFile) {
      session_.items_.Clear();
      session_.lineEndRequired_ = false;
      CompileLine();
      if (state_.currentToken == token::kEndOfFile) {
        // A last line without a line end shares its parsing line with the final STOP,
        // unless its jumps name the line after it: that line must exist.
        if (session_.lineEndRequired_) CloseParsingLine();
        break;
      }
      EndLine();
    }
  }

 private:
  void CompileLine() {
    bool lineStart = true;
    while (!language::IsLineEnd(state_.currentToken)) {
      const TokenCode code = state_.currentToken;
      // A number is a label only as the first token of a line: in "10 20" the 10 is stored as the
      // label and the 20 is classified as the start of a statement.
      if (code == token::kIntegerConstant && lineStart) {
        LineNumberLabel();
        lineStart = false;
        continue;
      }
      lineStart = false;
      switch (ClassifyStatement(code, Dispatcher::kLine)) {
        case StatementKind::kContinuing:
          CompileStatement(session_, Dispatcher::kLine);
          continue;
        case StatementKind::kStatement:
          CompileStatement(session_, Dispatcher::kLine);
          if (!language::IsLineEnd(state_.currentToken)) session_.ReportSyntaxError();
          return;
        case StatementKind::kNone:
          session_.ReportSyntaxError();
          return;
      }
    }
  }

  void LineNumberLabel() {
    if (state_.InPass1()) {
      language::LineLabelTable& labels = session_.tables_.lineLabels;
      const std::int32_t number = state_.currentValue;
      const bool duplicate = labels.FirstLineWith(number, state_.parsingLine - 1).has_value();
      labels.Store(state_.parsingLine, number);
      if (duplicate) {
        session_.ReportError(message::kLabelDuplicated);
        return;
      }
    }
    session_.Advance();
  }

  void EndLine() {
    CloseParsingLine();
    // Counted up before the next token is read, so that a lexical error in that token is listed
    // under the new line.
    ++state_.lineNumber;
    session_.NextLineToken();
  }

  void CloseParsingLine() {
    state_.extendedCode = false;
    session_.emitter_.LineEnd(state_.parsingLine, state_.lineNumber);
    ++state_.parsingLine;
  }

  CompileSession& session_;
  language::CompilerState& state_;
};

void CompileSession::RunPass(CompilePass pass, WorkCopySource* workCopy, ErrorListingSink* listing, Pass1Use use) {
  state_.pass = pass;
  if (pass == CompilePass::kPass1) {
    tables_.ResetForPass1();
    if (pass1Seed_) pass1Seed_(tables_);
    state_.pass1Ok = true;
    objectProgram_.reset();
  } else {
    state_.pass2Failed = false;
    // Must be read before parsingLine goes back to 1 below. It is the parsing line on which pass 1
    // put the final STOP.
    state_.pass1ParsingLines = state_.parsingLine;
    emitter_.BeginPass2();
  }
  state_.structures.Reset();
  state_.nestingDepth = 0;
  state_.labelListMode = false;
  state_.dimInProgress = false;
  state_.extendedCode = false;
  state_.lineNumber = 1;
  state_.parsingLine = 1;
  state_.currentToken = token::kEndOfLine;
  state_.currentValue = 0;
  items_.Clear();
  listing_ = listing;
  // Without a listing file the pass still runs: errors mark it failed and can be kept in
  // diagnostics_.
  listingCreated_ = listing_ != nullptr && listing_->Create();
  diagnostics_.clear();
  lastEntryLine_ = 0;
  thenPart_ = false;
  lineEndRequired_ = false;

  // A pass 1 with errors may have skipped text that a pass 2 would read; its tape is not
  // replayed (the compile stops after such a pass 1 anyway).
  LexerSource source = LexerSource::kRead;
  if (pass == CompilePass::kPass1) {
    tapeKept_ = use == Pass1Use::kThenPass2 && pass2Input_ == Pass2Input::kReplay;
    if (tapeKept_) source = LexerSource::kReadAndKeep;
  } else if (tapeKept_ && state_.pass1Ok) {
    source = LexerSource::kReplay;
  }
  pass2Replayed_ = source == LexerSource::kReplay;
  if (source != LexerSource::kReplay) reader_.Open(workCopy);
  lexer_.StartPass(source);
  PassDriver(*this).Run();
  reader_.Close();

  // The final STOP stands on a parsing line of its own, after the last line's items.
  items_.Clear();
  StatementFlush(token::kStop, 0);
  if (pass == CompilePass::kPass2) objectProgram_ = emitter_.Finish(state_.parsingLine);

  // Comes before the tape decision, since an open structure can still turn pass1Ok false, and
  // before Close, since it may append to the listing.
  if (pass == CompilePass::kPass1) AppendOpenStructures();
  if (pass == CompilePass::kPass1 && tapeKept_ && !state_.pass1Ok) {
    tapeKept_ = false;
    lexer_.ReleaseTape();
  }
  if (listingCreated_) listing_->Close();
}

namespace {

const language::OpenStatements& OpenStatementsOf(const language::StructureState& structures,
                                                 OpenStructure kind) {
  switch (kind) {
    case OpenStructure::kIf:
      return structures.ifs;
    case OpenStructure::kFor:
      return structures.fors;
    case OpenStructure::kWhile:
      return structures.whiles;
    case OpenStructure::kSub:
      // Leaves the switch for the return below, which gives the function a value on every path.
      break;
  }
  return structures.subs;
}

}  // namespace

// Adds at most one entry for each kind of structure, however many of that kind are open. Record is
// used directly because the one-entry-per-line rule of WriteEntry would compare against the last
// source line, not the line of the structure.
void CompileSession::AppendOpenStructures() {
  for (const OpenStructureRow& row : kOpenStructureRows) {
    const std::optional<std::int32_t> line = OpenStatementsOf(state_.structures, row.kind).InnermostLine();
    if (!line) continue;
    // Open structures fail the pass even when the listing could not be created.
    state_.pass1Ok = false;
    Record(OpenStructureError(row.kind, *line));
  }
}

}  // namespace zepbc::compiler
