#pragma once

// What the call element of each built-in carries: its code byte, its prefix and its ArgByte,
// the number of argument values the call takes off the stack. Most built-ins take a fixed
// number; a few depend on the target model, on the arguments the handler counted, or on the
// number of labels of an ON statement. This is the one table of these rules: the catalogues
// of built-ins are checked against it.

#include <cstdint>
#include <optional>
#include <span>

#include "language/target_terminal.h"

namespace zepbc::codegen {

// Only the Cedar model changes call forms.
using TargetModel = language::TargetTerminal;

enum class ArgByteKind {
  kFixed,           // always `argByte`
  kTargetDependent, // `argByte`, or `cedarArgByte` on the Cedar model
  kCounted,         // the number of arguments the handler counted
  kOnLabels,        // 1 + the labels of ON ... GOSUB/GOTO, as its handler counted them
  kReplaced,        // writes the call of `writtenCode` with `argByte` instead
};

struct ArgByteRule {
  int code = 0;
  ArgByteKind kind = ArgByteKind::kFixed;
  std::uint8_t argByte = 0;
  std::uint8_t cedarArgByte = 0;
  int writtenCode = 0;  // kReplaced only
};

// The rule of `code`, or nothing for codes that write no call element (array codes, the
// subscript owner 452, and every code that is not a built-in).
std::optional<ArgByteRule> FindArgByteRule(int code);

// Every rule, for tests and for checks of the catalogues against it.
std::span<const ArgByteRule> ArgByteRules();

// A call element ready to be written.
struct CallElement {
  std::uint8_t prefix = 0;
  std::uint8_t codeByte = 0;
  std::uint8_t argByte = 0;
};

// What the rules give for `code` on `target`; `counted` is the handler's count (used by
// counted codes and ON ... GOSUB/GOTO only; 0 when the handler passed none).
std::optional<CallElement> ResolveCallElement(int code, TargetModel target,
                                              std::optional<std::uint8_t> counted);

// The element of a code with a known ArgByte (RETURN writes its call directly).
CallElement MakeCallElement(int code, std::uint8_t argByte);

}  // namespace zepbc::codegen
