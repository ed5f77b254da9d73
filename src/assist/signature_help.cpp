#include "assist/call_forms.h"
#include "assist/language_service.h"
#include "assist/line_context.h"

namespace zepbc::assist {

namespace {

// The forms of the call named by the keyword piece `index`: a compound word's own form, a
// statement's at a statement's start, a function's elsewhere (MID starts a statement only
// as the function's call).
std::vector<SignatureInformation> FormsAt(const std::vector<detail::Piece>& pieces, std::size_t index,
                                          language::TargetTerminal target) {
  const detail::Piece& keyword = pieces[index];
  if (detail::IsCompoundWord(pieces, index)) {
    const detail::Piece& statement = pieces[index - 1];
    return detail::CompoundCallForms(statement.code, statement.text, keyword.code, keyword.text);
  }
  const std::string_view name = keyword.text.ends_with('$') ? std::string_view(keyword.text).substr(0, keyword.text.size() - 1)
                                                            : std::string_view(keyword.text);
  if (detail::StartsStatement(pieces, index)) {
    auto forms = detail::CallForms(keyword.code, name, detail::CallRole::kStatement, target);
    if (!forms.empty()) return forms;
  }
  return detail::CallForms(keyword.code, name, detail::CallRole::kFunction, target);
}

// The first form that has a place for the argument; the first form when none has.
std::int32_t ActiveForm(const std::vector<SignatureInformation>& forms, std::int32_t argument) {
  for (std::size_t i = 0; i < forms.size(); ++i) {
    const auto places = static_cast<std::int32_t>(forms[i].parameters.size());
    if (argument < places || forms[i].label.find("...") != std::string::npos) return static_cast<std::int32_t>(i);
  }
  return 0;
}

}  // namespace

std::optional<SignatureHelp> Signatures(const Document& document, Position position) {
  const detail::LineContext context = detail::ReadLine(document, position);
  const auto call = detail::OpenCallAt(context.pieces, context.column);
  if (!call) return std::nullopt;
  SignatureHelp help;
  help.signatures = FormsAt(context.pieces, call->keyword, document.target);
  if (help.signatures.empty()) return std::nullopt;
  help.activeSignature = ActiveForm(help.signatures, call->argument);
  help.activeParameter =
      detail::ParameterFor(help.signatures[static_cast<std::size_t>(help.activeSignature)], call->argument);
  return help;
}

}  // namespace zepbc::assist
