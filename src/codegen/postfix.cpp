#include "codegen/postfix.h"

#include <array>
#include <cstdint>

namespace zepbc::codegen {

namespace {

constexpr int kOpenParenthesis = '(';
constexpr int kCloseParenthesis = ')';
constexpr int kArgumentSeparator = ',';
constexpr int kAssignmentStore = ':';
// Nothing pops an entry of this precedence: "(", a stored ":" and the bottom of the stack.
constexpr int kNeverPopped = 10;
// Above the operator classes 1 to 6, so an arriving ":" pops them all, and below 10, so it leaves
// "(" and an earlier ":" alone.
constexpr int kAssignmentArriving = 7;

struct PrecedenceRow {
  int code;
  int precedence;
};

// A lower number binds tighter. A + B * C gives A B C * +, because the stacked + (4) is not at or
// below the arriving * (2).
constexpr PrecedenceRow kPrecedences[] = {
    {'^', 1},
    {'*', 2}, {'/', 2}, {'%', 2}, {'\\', 2},
    {'_', 3},
    {'+', 4}, {'-', 4},
    {'=', 5}, {'!', 5}, {'<', 5}, {'>', 5}, {'{', 5}, {'}', 5},
    {'&', 6}, {'x', 6}, {'|', 6}, {'~', 6},
};

// The rows by code, so that each entry costs one load instead of a scan of the rows.
constexpr std::array<std::uint8_t, 128> BuildPrecedenceByCode() {
  std::array<std::uint8_t, 128> byCode{};
  for (const PrecedenceRow& row : kPrecedences) byCode[static_cast<std::size_t>(row.code)] = static_cast<std::uint8_t>(row.precedence);
  return byCode;
}
constexpr std::array<std::uint8_t, 128> kPrecedenceByCode = BuildPrecedenceByCode();

constexpr int OperatorClass(int code) {
  return code >= 0 && code < 128 ? kPrecedenceByCode[static_cast<std::size_t>(code)] : 0;
}

}  // namespace

int ArrivingPrecedence(int code) { return code == kAssignmentStore ? kAssignmentArriving : OperatorClass(code); }

int StackedPrecedence(int code) {
  const int precedence = OperatorClass(code);
  return precedence == 0 ? kNeverPopped : precedence;
}

// Needs top_ above 0. A popped operator carries no value or link, only the key of its run.
void PostfixConverter::Pop(EntryList& out, int key) {
  out.Append({stack_[static_cast<std::size_t>(top_)], 0, 0, key});
  --top_;
}

// An unmatched "(" cannot come from an accepted statement; it is dropped, never written.
void PostfixConverter::PopAll(EntryList& out, int key) {
  while (top_ > 0) {
    if (stack_[static_cast<std::size_t>(top_)] == kOpenParenthesis) {
      --top_;
    } else {
      Pop(out, key);
    }
  }
}

// On false, the entries appended so far remain in out. A full output list is not reported here but
// in out.overflowed.
bool PostfixConverter::Convert(std::span<const CodeEntry> work, EntryList& out, int key) {
  top_ = 0;
  stack_[0] = 0;
  for (const CodeEntry& item : work) {
    // Operands keep their value and link, but their own key is replaced by the one passed in.
    if (item.code >= 128) {
      out.Append({item.code, item.value, item.link, key});
    } else if (const int precedence = ArrivingPrecedence(item.code); precedence != 0) {
      while (top_ > 0 && StackedPrecedence(stack_[static_cast<std::size_t>(top_)]) <= precedence) Pop(out, key);
      // Tested after popping, so only operators still waiting count. Slot 0 is extra, so the limit
      // itself is a valid index.
      if (top_ == kPendingOperatorLimit) return false;
      stack_[static_cast<std::size_t>(++top_)] = item.code;
    } else if (item.code == kOpenParenthesis) {
      if (top_ == kPendingOperatorLimit) return false;
      stack_[static_cast<std::size_t>(++top_)] = item.code;
    } else if (item.code == kCloseParenthesis) {
      while (top_ > 0 && stack_[static_cast<std::size_t>(top_)] != kOpenParenthesis) Pop(out, key);
      if (top_ > 0) --top_;
    } else if (item.code == kArgumentSeparator) {
      PopAll(out, key);
    }
  }
  PopAll(out, key);
  return true;
}

}  // namespace zepbc::codegen
