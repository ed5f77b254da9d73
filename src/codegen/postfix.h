#pragma once

// Operator-precedence conversion of one statement's recorded items (in source order) into
// postfix entries. Parentheses and argument separators only steer the conversion; they are
// never written.

#include <array>
#include <cstdint>
#include <span>

#include "language/program_limits.h"

namespace zepbc::codegen {

// The lists of one statement hold as many entries as the parser's item list they come from;
// operators waiting for their right operand are limited too (deeper nesting is a statement
// too complex).
using language::kPendingOperatorLimit;
using language::kStatementItemLimit;

// One entry of the work, output or deferred list.
struct CodeEntry {
  int code = 0;   // token code: operator character, operand code or built-in keyword
  int value = 0;  // token value: variable index, constant, string index, label line
  int link = 0;   // deferred run that belongs before this entry, 0 for none
  int key = 0;    // deferred list only: the link number of the run the entry belongs to
};

// Precedence of an operator token when it arrives; 0 for tokens that are not operators.
// Equal precedence pops, so every two-operand operator is left-associative.
int ArrivingPrecedence(int code);
// Precedence of a token on the operator stack: an operator's class, or 10 for "(", ":" and
// the bottom of the stack, which nothing pops.
int StackedPrecedence(int code);

// A list with a fixed capacity that remembers when something did not fit.
struct EntryList {
  std::array<CodeEntry, kStatementItemLimit + 1> entries{};  // entry 0 unused
  int count = 0;
  bool overflowed = false;

  // Inline: the emitter appends every item of every statement through here.
  void Append(const CodeEntry& entry) {
    if (count >= kStatementItemLimit) {
      overflowed = true;
      return;
    }
    entries[static_cast<std::size_t>(++count)] = entry;
  }
  std::span<CodeEntry> used() { return std::span(entries).subspan(1, static_cast<std::size_t>(count)); }
};

class PostfixConverter {
 public:
  // Appends the postfix of `work` to `out`, giving each appended entry `key`.
  // Returns false when the operator stack overflowed (the statement is too complex).
  bool Convert(std::span<const CodeEntry> work, EntryList& out, int key);

 private:
  void Pop(EntryList& out, int key);
  void PopAll(EntryList& out, int key);

  std::array<int, kPendingOperatorLimit + 1> stack_{};  // slot 0 is the bottom, never popped
  int top_ = 0;
};

}  // namespace zepbc::codegen
