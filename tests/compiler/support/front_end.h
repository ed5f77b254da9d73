#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile_report.h"
#include "compiler/compile_session.h"
#include "language/target_terminal.h"
#include "language/token_codes.h"

namespace zepbc::compiler::testing {

// The work copy the editor would stream out for `text` (line breaks made CR LF, one CR LF
// appended).
std::vector<std::uint8_t> WorkCopyOf(std::string_view text);

// A finished Syntax Checking run.
struct CheckRun {
  std::unique_ptr<CompileSession> session;
  std::string listing;
  bool ok = false;
  ProgramStatistics statistics;
};

// Runs pass 1 over the work copy of `text`.
CheckRun Check(std::string_view text, language::TargetTerminal target = language::TargetTerminal::kBirch);
// Runs pass 1 over `bytes` exactly.
CheckRun CheckRaw(std::vector<std::uint8_t> bytes,
                  language::TargetTerminal target = language::TargetTerminal::kBirch);

// The tokens of `text` (its work copy) up to and including the end of the file, read the
// way the parser reads them (each token becomes the current one before the next is read).
std::vector<language::Token> Tokenize(std::string_view text,
                                      language::TargetTerminal target = language::TargetTerminal::kBirch);

// "Line %4d : %s\r\n".
std::string Entry(int line, std::string_view message);

}  // namespace zepbc::compiler::testing
