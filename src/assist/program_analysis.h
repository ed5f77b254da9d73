#pragma once

#include <memory>
#include <string_view>

#include "compiler/compile_session.h"
#include "language/target_terminal.h"

namespace zepbc::assist::detail {

// Pass 1 of the compiler over the buffer's work copy, in memory, without a listing: its
// tables say which variables and labels the program has, its records what is wrong; it keeps
// the tokens for a RunPass2.
std::unique_ptr<compiler::CompileSession> RunPass1(std::string_view text, language::TargetTerminal target);
// The same for a caller that reads only its tables: no pass 2 follows, so neither the tokens
// nor the errors are kept.
std::unique_ptr<compiler::CompileSession> RunPass1ForTables(std::string_view text, language::TargetTerminal target);
// Pass 1 over a part of a buffer, read as if the text before it had left `seed`'s names in
// the tables; its errors are kept.
std::unique_ptr<compiler::CompileSession> RunPass1OfPart(std::string_view text, language::TargetTerminal target,
                                                         compiler::CompileSession::Pass1Seed seed);

// Pass 2 after an error-free pass 1 within the limits: the label errors only it finds. The
// object program it builds stays in memory and is dropped.
void RunPass2(compiler::CompileSession& session, std::string_view text);

}  // namespace zepbc::assist::detail
