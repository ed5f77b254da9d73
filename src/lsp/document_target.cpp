/*
 * Picks a document's target by starting from the client's choice or the default and letting a
 * readable settings file override it.
 */
#include "lsp/document_target.h"

#include "settings/settings_file.h"

namespace zepbc::lsp {

DocumentTarget TargetOfDocument(const std::optional<std::filesystem::path>& file,
                                std::optional<language::TargetTerminal> clientTarget) {
  DocumentTarget chosen{clientTarget.value_or(language::kDefaultTargetTerminal), std::nullopt};
  if (!file) return chosen;
  const auto found = settings::ReadProgramTarget(*file);
  if (!found.ok()) {
    chosen.settingsError = found.message();
  } else if (found.value()) {
    // Any stored code is taken, including one without a model row.
    chosen.target = static_cast<language::TargetTerminal>(*found.value());
  }
  return chosen;
}

}  // namespace zepbc::lsp
