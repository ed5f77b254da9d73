#pragma once

#include <cstddef>
#include <string_view>

namespace zepbc::compiler::builtins {

// The argument list of one call form, one letter per argument: 'N' a numeric expression,
// 'S' a string expression. A form without arguments is written without parentheses.
//
//   required   the arguments every call gives, in order;
//   optional   the arguments that may follow, each after a ",";
//   repeatUnit 0 when each optional argument may be given once, in order (MID, FTP_ROUTINE);
//              k when the optional arguments come in groups of k that repeat
//              (k = 1 for SEND_FILE's further files, k = 2 for BEEP's further pairs).
//
// The `ArgByte` of a call is the number of arguments it gave.
struct ArgumentList {
  std::string_view required;
  std::string_view optional = {};
  std::size_t repeatUnit = 0;

  constexpr bool HasParentheses() const { return !required.empty() || !optional.empty(); }
  constexpr bool IsCounted() const { return !optional.empty(); }
  constexpr bool IsUnbounded() const { return repeatUnit != 0; }
  constexpr std::size_t MinimumCount() const { return required.size(); }
  // For a bounded list the most arguments a call may give.
  constexpr std::size_t MaximumCount() const { return required.size() + optional.size(); }
};

constexpr bool IsArgumentKind(char kind) { return kind == 'N' || kind == 'S'; }

constexpr bool IsWellFormed(std::string_view kinds) {
  for (char kind : kinds) {
    if (!IsArgumentKind(kind)) return false;
  }
  return true;
}

constexpr bool IsWellFormed(const ArgumentList& list) {
  if (!IsWellFormed(list.required) || !IsWellFormed(list.optional)) return false;
  if (list.repeatUnit != 0 && list.repeatUnit != list.optional.size()) return false;
  return true;
}

// A list read by the common handler: "(" opens it with a required argument, so optional
// arguments only ever follow one (START TCPIP's lone optional "(N)" has a handler of its own).
constexpr bool IsCatalogueForm(const ArgumentList& list) {
  return IsWellFormed(list) && (!list.IsCounted() || !list.required.empty());
}

// Every row of a catalogue (a row has `args` and `cedarArgs`) has catalogue forms.
constexpr bool AllFormsAreCatalogueForms(const auto& rows) {
  for (const auto& row : rows) {
    if (!IsCatalogueForm(row.args) || !IsCatalogueForm(row.cedarArgs)) return false;
  }
  return true;
}

// Which handler compiles a catalogue row. Most rows are kPlain: the row's argument list is
// the whole story. The others are the few call forms that a list of kinds cannot describe.
enum class CallShape : unsigned char {
  kPlain,               // the row's argument list, optional trailing arguments counted
  kTargetDependent,     // `args` for Alder and Birch, `cedarArgs` for Cedar
  kInstr,               // INSTR([start,] Sv, Sv): always three arguments, the start implied as 1
  kStringOfCharacters,  // STRING(N, Sv) or STRING(N, N)
  kUpdateRecord,        // UPDATE_RECORD(N, N, S) or (N, S), chosen by the token after the first ","
  kAssignment,          // DATE = S and TIME = S at the start of a statement
  kMidStatement,        // MID at the start of a statement: the function's handler, no statement
  kCompound,            // ENABLE, DISABLE, START, STOP, OFF, ON: chosen by the word that follows
};

}  // namespace zepbc::compiler::builtins
