#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "language/target_terminal.h"

namespace zepbc::lsp {

// The target a document is compiled for: the settings file beside its file (NAME.ini for
// NAME.bas, read at every check so that a changed one counts), else the client's choice,
// else Birch. A settings file that exists but cannot be read gives its message and the
// fallback.
struct DocumentTarget {
  language::TargetTerminal target = language::kDefaultTargetTerminal;
  std::optional<std::string> settingsError;
};
DocumentTarget TargetOfDocument(const std::optional<std::filesystem::path>& file,
                                std::optional<language::TargetTerminal> clientTarget);

}  // namespace zepbc::lsp
