/*
 * Starts from the client's choice or the default and lets a readable settings file override it; a
 * read error leaves that start value standing.
 */
#include "lsp/document_target.h"

#include "settings/settings_file.h"

namespace zepbc::lsp {

DocumentTarget TargetOfDocument(const std::optional<std::filesystem::path>& file,
                                std::optional<language::TargetTerminal> clientTarget) {
  DocumentTarget chosen{clientTarget.value_or(language::kDefaultTargetTerminal), std::nullopt};
  // Without a local path there is no settings file to look for.
  if (!file) return chosen;
  const settings::ProgramTarget found = settings::ReadProgramTarget(*file);
  if (found.error) {
    chosen.settingsError = *found.error;
  } else if (found.target) {
    chosen.target = static_cast<language::TargetTerminal>(*found.target);
  }
  return chosen;
}

}  // namespace zepbc::lsp
