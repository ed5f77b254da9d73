#pragma once

#include <memory>
#include <string_view>

#include "compiler/compile_session.h"
#include "language/target_terminal.h"

namespace zepbc::assist::detail {

// Pass 1 of the compiler over the buffer's work copy, in memory, without a listing: its
// tables say which variables and labels the program has, its records what is wrong. Only a
// pass 1 that pass 2 follows keeps the tokens pass 2 would replay.
using Pass1Use = compiler::CompileSession::Pass1Use;
std::unique_ptr<compiler::CompileSession> RunPass1(std::string_view text, language::TargetTerminal target,
                                                   Pass1Use use = Pass1Use::kAlone);

// Pass 2 after an error-free pass 1 within the limits: the label errors only it finds. The
// object program it builds stays in memory and is dropped.
void RunPass2(compiler::CompileSession& session, std::string_view text);

}  // namespace zepbc::assist::detail
