#pragma once

// What the compiler says about a program text: the entries of its error listing, each with
// the source line it is about.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "language/target_terminal.h"

namespace zepbc::lsp {

struct ProgramDiagnostic {
  // Zero-based source line: the line in error, or the statement a structure left open
  // started on.
  std::size_t line = 0;
  // Zero-based character columns [first, end) of the token the parse stopped at, when known.
  std::optional<std::pair<std::size_t, std::size_t>> columns;
  std::string message;  // the compiler's text, letter for letter
};

// Compiles the program bytes as `zepbc compile` does (the work copy as the editor streams
// it, both passes): the errors after pass 1 or pass 2, or one entry with the limitation
// report when a limit is exceeded. Nothing for a program that builds.
std::vector<ProgramDiagnostic> CheckProgram(std::span<const std::uint8_t> programBytes,
                                            language::TargetTerminal target);

// The target a document is compiled for: the settings file beside its file (NAME.ini for
// NAME.bas), else the client's choice, else Birch. A settings file that exists but cannot
// be read gives its message and the fallback.
struct DocumentTarget {
  language::TargetTerminal target = language::kDefaultTargetTerminal;
  std::optional<std::string> settingsError;
};
DocumentTarget TargetOfDocument(const std::optional<std::filesystem::path>& file,
                                std::optional<language::TargetTerminal> clientTarget);

}  // namespace zepbc::lsp
