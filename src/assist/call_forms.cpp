/*
 * Turns the catalogues' compact argument lists, one letter per parameter, into signatures with a
 * label, parameter ranges and a short note. CallForms and CompoundCallForms look up the catalogue
 * entry, and for CallForms its shape decides whether the entry's own list or a fixed set written
 * here is used. Form then renders one list through a SignatureWriter. ParameterFor goes the other
 * way: it reads a finished label and its parameters to place an argument, so the brackets and the
 * "..." are a format both sides share.
 */
#include "assist/call_forms.h"

#include "compiler/builtins/compound_forms.h"
#include "compiler/builtins/function_catalogue.h"
#include "compiler/builtins/statement_catalogue.h"
#include "language/keyword_table.h"

namespace zepbc::assist::detail {

namespace builtins = compiler::builtins;
using builtins::ArgumentList;
using builtins::CallShape;

namespace {

constexpr std::string_view KindName(char kind) { return kind == 'S' ? "string" : "number"; }

// Writes "NAME(a, b, [c])" with each parameter's place in the label.
class SignatureWriter {
 public:
  explicit SignatureWriter(std::string_view name) { form_.label = std::string(name); }

  SignatureInformation Finish(const ArgumentList& list, std::string documentation, std::string_view result) {
    if (list.HasParentheses()) {
      form_.label += "(";
      for (char kind : list.required) Parameter(std::string(KindName(kind)));
      for (char kind : list.optional) Parameter("[" + std::string(KindName(kind)) + "]");
      // The dots are label text, not a parameter; ParameterFor searches for them to learn that the
      // optional group repeats.
      if (list.IsUnbounded()) form_.label += ", ...";
      form_.label += ")";
    }
    if (!result.empty()) form_.label += " -> " + std::string(result);
    form_.documentation = std::move(documentation);
    // Moves the built form out, so a writer serves for one signature.
    return std::move(form_);
  }

 private:
  void Parameter(const std::string& text) {
    if (!form_.parameters.empty()) form_.label += ", ";
    // Taken after the separator, so that the half-open range covers the parameter alone: in
    // "NAME(number, string)" the ranges are 5 to 11 and 13 to 19.
    const std::size_t start = form_.label.size();
    form_.label += text;
    form_.parameters.push_back({text, start, form_.label.size()});
  }

  SignatureInformation form_;
};

std::string CountText(const ArgumentList& list) {
  if (!list.HasParentheses()) return "no arguments";
  if (list.IsUnbounded()) {
    return std::to_string(list.MinimumCount()) + " arguments, then any number of groups of " +
           std::to_string(list.repeatUnit) + " more";
  }
  if (list.IsCounted()) {
    return std::to_string(list.MinimumCount()) + " to " + std::to_string(list.MaximumCount()) + " arguments";
  }
  return std::to_string(list.MinimumCount()) + (list.MinimumCount() == 1 ? " argument" : " arguments");
}

SignatureInformation Form(std::string_view name, const ArgumentList& list, std::string_view result,
                          std::string_view note = {}) {
  std::string documentation = CountText(list);
  if (!note.empty()) documentation += "; " + std::string(note);
  return SignatureWriter(name).Finish(list, std::move(documentation), result);
}

bool HasExtendedForms(language::TargetTerminal target) { return language::TerminalModelOf(target).hasExtendedForms; }

// "the form for Cedar", "the form for Alder and Birch": the models whose form `target` has.
std::string FormNote(language::TargetTerminal target) {
  std::vector<std::string_view> names;
  for (const language::TerminalModel& model : language::kTerminalModels) {
    if (model.hasExtendedForms == HasExtendedForms(target)) names.push_back(model.name);
  }
  std::string note = "the form for";
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Three names would read " A, B and C": a space before the first, a comma before the second,
    // "and" before the last.
    note += i == 0 ? " " : (i + 1 == names.size() ? " and " : ", ");
    note += names[i];
  }
  return note;
}

// The forms a shape that is no plain list stands for.
std::vector<SignatureInformation> ShapeForms(std::string_view name, CallShape shape, const ArgumentList& args,
                                             const ArgumentList& cedarArgs, std::string_view result,
                                             language::TargetTerminal target) {
  switch (shape) {
    case CallShape::kTargetDependent:
      return {Form(name, HasExtendedForms(target) ? cedarArgs : args, result, FormNote(target))};
    case CallShape::kInstr:
      // The order matters: completion shows the first form's label and takes the expected argument
      // kind from it, here a string for argument 0. The lists are fixed here, so the row's args
      // play no part.
      return {Form(name, {"SS"}, result, "searches from the first character"),
              Form(name, {"NSS"}, result, "searches from the given character")};
    case CallShape::kStringOfCharacters:
      return {Form(name, {"NS"}, result, "repeats the string's first character"),
              Form(name, {"NN"}, result, "repeats the character of that code")};
    case CallShape::kUpdateRecord:
      return {Form(name, {"NNS"}, result), Form(name, {"NS"}, result)};
    case CallShape::kAssignment: {
      SignatureInformation form;
      form.label = std::string(name) + " = string";
      form.documentation = "sets the terminal's " + std::string(name == "DATE" ? "date" : "time");
      // The 6 is the length of "string", which ends the label: "DATE = string" has 13 characters,
      // so the range is 7 to 13. Changing that word means changing the number.
      form.parameters.push_back({"string", form.label.size() - 6, form.label.size()});
      return {form};
    }
    default:
      return {Form(name, args, result)};
  }
}

std::vector<SignatureInformation> AllCompoundForms(language::TokenCode statement, std::string_view statementName) {
  std::vector<SignatureInformation> forms;
  for (const builtins::CompoundForm& form : builtins::kCompoundForms) {
    if (form.statement != statement) continue;
    const std::string name = std::string(statementName) + " " + std::string(form.wordName);
    forms.push_back(Form(name, form.args, {}));
  }
  return forms;
}

}  // namespace

std::string FunctionDisplayName(language::TokenCode code, std::string_view name) {
  const builtins::FunctionRow* row = builtins::FindFunction(code);
  for (const language::KeywordRow& keyword : language::kKeywordTable) {
    if (keyword.name != name) continue;
    // A row of the same name without the dollar mark does not end the search, since a later row
    // may still have it.
    if (row != nullptr && row->result == builtins::ResultKind::kString && keyword.dollar == language::kDollar) {
      return std::string(name) + "$";
    }
  }
  return std::string(name);
}

std::vector<SignatureInformation> CallForms(language::TokenCode code, std::string_view name, CallRole role,
                                            language::TargetTerminal target) {
  if (role == CallRole::kFunction) {
    const builtins::FunctionRow* row = builtins::FindFunction(code);
    if (row == nullptr) return {};
    const std::string_view result = row->result == builtins::ResultKind::kString ? "string" : "number";
    // The display name is a temporary that lives until ShapeForms returns, and the signatures hold
    // their own copies of the text; a string_view kept beyond this statement would dangle.
    return ShapeForms(FunctionDisplayName(code, name), row->shape, row->args, row->cedarArgs, result, target);
  }
  const builtins::StatementRow* row = builtins::FindStatement(code);
  if (row == nullptr) return {};
  if (row->shape == CallShape::kCompound) {
    std::vector<SignatureInformation> forms = AllCompoundForms(code, name);
    // STOP also stands alone, and its plain form goes first because completion shows the first
    // one.
    if (code == language::token::kStop) forms.insert(forms.begin(), Form(name, {""}, {}, "ends the program"));
    return forms;
  }
  if (row->shape == CallShape::kMidStatement) return {};
  return ShapeForms(name, row->shape, row->args, row->cedarArgs, {}, target);
}

std::vector<SignatureInformation> CompoundCallForms(language::TokenCode statement, std::string_view statementName,
                                                    language::TokenCode word, std::string_view wordName) {
  const builtins::CompoundForm* form = builtins::FindCompoundForm(statement, word);
  if (form == nullptr) return {};
  return {Form(std::string(statementName) + " " + std::string(wordName), form->args, {})};
}

std::int32_t ParameterFor(const SignatureInformation& form, std::int32_t index) {
  const auto count = static_cast<std::int32_t>(form.parameters.size());
  // The result can lie past the last parameter, for a surplus argument or a form without
  // parameters, so callers must check it against the size.
  if (index < count || count == 0) return index;
  // An unbounded list repeats its optional group: the argument falls on its place in it.
  if (form.label.find("...") == std::string::npos) return index;
  std::int32_t required = 0;
  for (const ParameterInformation& parameter : form.parameters) {
    if (parameter.label.front() != '[') ++required;
  }
  const std::int32_t unit = count - required;
  // With one required and two optional parameters the unit is 2: argument 3 gives 1 + (3 - 1) % 2
  // = 1, and argument 4 gives 2. The index is at least count here, so the remainder is not
  // negative, and a list without optional parameters is caught before the division by zero.
  return unit <= 0 ? index : required + (index - required) % unit;
}

}  // namespace zepbc::assist::detail
