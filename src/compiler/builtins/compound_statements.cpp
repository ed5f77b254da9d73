// ENABLE, DISABLE, START, STOP, OFF and ON: each reads the word after its keyword and
// compiles the form that word selects (compound_forms.h).

#include "codegen/emitter.h"
#include "compiler/builtins/call_parsing.h"
#include "compiler/builtins/compound_forms.h"
#include "compiler/builtins/special_forms.h"
#include "compiler/compile_session.h"
#include "compiler/expression_parser.h"

namespace zepbc::compiler::builtins {

namespace {

using language::TokenCode;
namespace token = language::token;

constexpr TokenCode kEnable = KeywordCode("ENABLE");
constexpr TokenCode kDisable = KeywordCode("DISABLE");
constexpr TokenCode kStart = KeywordCode("START");
constexpr TokenCode kStop = KeywordCode("STOP");
constexpr TokenCode kOff = KeywordCode("OFF");
constexpr TokenCode kOn = KeywordCode("ON");
constexpr TokenCode kTcpip = KeywordCode("TCPIP");

// The label-list mode lasts from GOSUB or GOTO of an ON statement to its end, whichever way
// the statement ends.
class LabelListMode {
 public:
  explicit LabelListMode(CompileSession& session) : session_(session) {
    session_.state().labelListMode = true;
  }
  ~LabelListMode() { session_.state().labelListMode = false; }
  LabelListMode(const LabelListMode&) = delete;
  LabelListMode& operator=(const LabelListMode&) = delete;

 private:
  CompileSession& session_;
};

// ENABLE, DISABLE and OFF: any word without a form is a syntax error.
void CompileSelectedForm(CompileSession& session, TokenCode statement) {
  session.Advance();
  const CompoundForm* form = FindCompoundForm(statement, session.token());
  if (form == nullptr) {
    session.ReportSyntaxError();
    return;
  }
  CompileStatementCall(session, form->args, form->callCode);
}

// START NET, START TCPIP, START TCPIP(N). Another word reports the expect message of TCPIP,
// a code without a text: an empty message.
void CompileStart(CompileSession& session) {
  session.Advance();
  const CompoundForm* form = FindCompoundForm(kStart, session.token());
  if (form == nullptr) {
    session.ReportError("");
    return;
  }
  if (form->word != kTcpip) {
    CompileStatementCall(session, form->args, form->callCode);
    return;
  }
  // TCPIP's "(N)" is optional: the ArgByte says whether it was given.
  const TokenCode call = form->callCode;
  session.Advance();
  if (session.token() != token::kOpenParen) {
    session.StatementFlush(call, 0);
    return;
  }
  {
    NestingScope scope(session);
    if (!session.parser().NumericExpression(true, call)) return;
    if (!session.parser().Expect(token::kCloseParen, 0)) return;
    session.StatementFlush(call, 1);
  }
  session.Advance();
}

// STOP, STOP NET, STOP BEEP, STOP TCPIP. Any other token leaves plain STOP, and the
// dispatcher reports what follows it.
void CompileStop(CompileSession& session) {
  session.Advance();
  const CompoundForm* form = FindCompoundForm(kStop, session.token());
  if (form == nullptr) {
    session.StatementFlush(kStop, 0);
    return;
  }
  CompileStatementCall(session, form->args, form->callCode);
}

// ON event GOSUB label: the event's arguments and call, then the call of the subroutine.
void CompileOnEvent(CompileSession& session, const CompoundForm& form) {
  ExpressionParser& parser = session.parser();
  std::uint8_t count = 0;
  {
    NestingScope scope(session);
    if (form.args.HasParentheses()) {
      const std::optional<std::uint8_t> given = ParseArgumentList(session, form.args, form.callCode);
      if (!given.has_value()) return;
      count = *given;
    }
  }
  if (!parser.AdvanceExpect(token::kGosub, 0)) return;
  if (!parser.AdvanceExpect(token::kLabel, 0)) return;
  session.StatementFlush(form.writtenCode, count);
  session.emitter().CallSub(session.value());
  session.Advance();
}

// ON n GOSUB label {, label} and ON n GOTO label {, label}: the selector, then each label as
// an operand; the call's ArgByte is 1 + the number of labels.
void CompileOnSelector(CompileSession& session) {
  ExpressionParser& parser = session.parser();
  NestingScope scope(session);
  if (!parser.NumericExpression(false, token::kOn)) return;
  if (!parser.RecordItem(token::kComma, 0, token::kOn)) return;
  TokenCode callCode = 0;
  if (session.token() == token::kGosub) {
    callCode = kOnSelectorGosubCall;
  } else if (session.token() == token::kGoto) {
    callCode = kOnSelectorGotoCall;
  } else {
    session.ReportSyntaxError();
    return;
  }
  // The whole statement is one call: the selector's items join the labels' owner.
  language::PendingItemList& items = session.items();
  for (int i = 1; i <= items.Count(); ++i) items.At(i).owner = callCode;

  LabelListMode labelList(session);
  if (!parser.AdvanceExpect(token::kLabel, callCode)) return;
  int labels = 1;
  session.Advance();
  while (!language::IsLineEnd(session.token())) {
    if (!parser.Expect(token::kComma, callCode)) return;
    if (!parser.AdvanceExpect(token::kLabel, callCode)) return;
    ++labels;
    session.Advance();
  }
  session.StatementFlush(callCode, static_cast<std::uint8_t>(1 + labels));
}

void CompileOn(CompileSession& session) {
  session.Advance();
  const CompoundForm* event = FindCompoundForm(kOn, session.token());
  if (event != nullptr) {
    CompileOnEvent(session, *event);
  } else {
    CompileOnSelector(session);
  }
}

}  // namespace

void CompileCompoundStatement(CompileSession& session, TokenCode statement) {
  if (statement == kStart) {
    CompileStart(session);
  } else if (statement == kStop) {
    CompileStop(session);
  } else if (statement == kOn) {
    CompileOn(session);
  } else if (statement == kEnable || statement == kDisable || statement == kOff) {
    CompileSelectedForm(session, statement);
  } else {
    session.ReportSyntaxError();
  }
}

}  // namespace zepbc::compiler::builtins
