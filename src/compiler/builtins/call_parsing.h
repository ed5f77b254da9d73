#pragma once

// The pieces every built-in handler is made of: reading an argument list in parentheses,
// and the common statement and function patterns built on it.

#include <cstdint>
#include <optional>

#include "compiler/builtins/argument_list.h"
#include "language/target_terminal.h"
#include "language/token_codes.h"

namespace zepbc::compiler {
class CompileSession;
}  // namespace zepbc::compiler

namespace zepbc::compiler::builtins {

// Reads "(" arguments ")" after the current token (the keyword), recording every argument's
// tokens and separators with `owner`. Returns the number of arguments given, with the ")"
// as the current token; nothing when the list was rejected (an error was reported, or an
// expression stopped on a token it cannot be followed by, which is left current).
std::optional<std::uint8_t> ParseArgumentList(CompileSession& session, const ArgumentList& list,
                                              language::TokenCode owner);

// A call whose form is `list`, as a function: the arguments (at one depth more) and the
// statement flush for `callCode`. Returns true with the call's last token current.
bool CompileCall(CompileSession& session, const ArgumentList& list, language::TokenCode callCode);

// A call whose form is `list`, as a statement: CompileCall, then the token after the call
// becomes current. A rejected call leaves the token where it stopped.
void CompileStatementCall(CompileSession& session, const ArgumentList& list,
                          language::TokenCode callCode);

// The form of a row whose argument list depends on the target terminal: `extended` on the
// models with the extended forms (the rows' `cedarArgs`), `other` elsewhere.
constexpr const ArgumentList& FormForTarget(const ArgumentList& other, const ArgumentList& extended,
                                            language::TargetTerminal target) {
  return language::TerminalModelOf(target).hasExtendedForms ? extended : other;
}

}  // namespace zepbc::compiler::builtins
