/*
 * Decides which bytes a call to a built-in is written as: a prefix, the low byte of its code and
 * an ArgByte. The lists of codes below are merged at compile time into one table sorted by code,
 * which lookups search by halves. ResolveCallElement finds the rule for a code, settles the
 * ArgByte from the rule, the target or the caller's count, and has MakeCallElement build the
 * result.
 */
#include "codegen/call_rules.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "codegen/elements.h"

namespace zepbc::codegen {

namespace {

// Fixed ArgBytes, one list per value.
constexpr int kTakesNone[] = {
    131, 133, 151, 152, 156, 158, 159, 168, 169, 170, 171, 175, 176, 177, 178, 179, 187, 192,
    193, 195, 196, 203, 204, 205, 206, 210, 213, 214, 215, 220, 226, 232, 234, 235, 236, 241,
    242, 244, 245, 247, 249, 250, 251, 259, 260, 261, 262, 263, 264, 265, 266, 278, 279, 281,
    283, 294, 295, 296, 298, 307, 310, 313, 319, 321, 324, 325, 327, 330, 332, 334, 348, 349,
    351, 353, 354, 358, 518, 519, 521};
// A code may stand in only one of these lists and tables; a second entry fails the assertion below
// and stops the build.
constexpr int kTakesOne[] = {
    128, 129, 130, 132, 134, 136, 137, 139, 142, 143, 146, 148, 149, 150, 153, 154, 157, 160,
    161, 162, 163, 164, 165, 167, 172, 173, 183, 184, 185, 188, 191, 197, 199, 200, 201, 202,
    207, 208, 209, 218, 230, 231, 233, 237, 239, 240, 243, 246, 252, 253, 254, 255, 256, 257,
    267, 269, 270, 275, 277, 280, 282, 284, 287, 289, 291, 292, 300, 301, 303, 304, 305, 309,
    311, 314, 315, 316, 317, 318, 320, 322, 323, 326, 328, 329, 331, 333, 336, 337, 344, 355,
    357, 361, 363, 365, 513, 517, 520};
constexpr int kTakesTwo[] = {138, 140, 145, 147, 166, 186, 190, 194, 198, 221, 238, 258, 268, 273,
                             274, 276, 288, 302, 306, 308, 312, 335, 343, 345, 364, 512, 523, 527};
constexpr int kTakesThree[] = {135, 189, 216, 217, 219, 224, 272, 340, 342, 346, 347, 352, 359, 360, 522};
constexpr int kTakesFour[] = {285, 286, 350, 524, 525};
constexpr int kTakesFive[] = {182, 212, 248, 338, 339, 356};
constexpr int kTakesSix[] = {341};

// The codes whose handler counts the arguments it was given.
constexpr int kCountedCodes[] = {141, 155, 222, 223, 225, 227, 228, 229, 271, 290, 297, 299, 362};

// The numbers after the kind are the ArgByte, the ArgByte on Cedar and the code written instead.
// BACKLIT thus gets 2 on Cedar and 1 elsewhere, while 460 is written as code 172 with ArgByte 0.
constexpr ArgByteRule kSpecialRules[] = {
    {211, ArgByteKind::kTargetDependent, 1, 2, 0},  // BACKLIT
    {293, ArgByteKind::kTargetDependent, 1, 3, 0},  // BACK_LIGHT_DURATION
    {514, ArgByteKind::kTargetDependent, 1, 3, 0},  // SET_AUTO_BKLIT
    {515, ArgByteKind::kTargetDependent, 1, 3, 0},  // SET_BKLIT_LEVEL
    {516, ArgByteKind::kTargetDependent, 0, 2, 0},  // GET_BKLIT_LEVEL
    {180, ArgByteKind::kOnLabels, 0, 0, 0},         // ON expression GOSUB
    {181, ArgByteKind::kOnLabels, 0, 0, 0},         // ON expression GOTO
    {460, ArgByteKind::kReplaced, 0, 0, 172},       // ON POWER_ON
};

// Must count every list that BuildRules appends. Too small a sum makes it write past the array,
// which a constant expression does not allow; too large a sum leaves zeroed rules in the table.
constexpr std::size_t kRuleCount = std::size(kTakesNone) + std::size(kTakesOne) + std::size(kTakesTwo) +
                                   std::size(kTakesThree) + std::size(kTakesFour) + std::size(kTakesFive) +
                                   std::size(kTakesSix) + std::size(kCountedCodes) + std::size(kSpecialRules);

template <std::size_t N>
constexpr void AppendFixed(std::array<ArgByteRule, kRuleCount>& rules, std::size_t& next, const int (&codes)[N],
                           std::uint8_t argByte) {
  for (int code : codes) rules[next++] = {code, ArgByteKind::kFixed, argByte, argByte, 0};
}

constexpr std::array<ArgByteRule, kRuleCount> BuildRules() {
  std::array<ArgByteRule, kRuleCount> rules{};
  std::size_t next = 0;
  AppendFixed(rules, next, kTakesNone, 0);
  AppendFixed(rules, next, kTakesOne, 1);
  AppendFixed(rules, next, kTakesTwo, 2);
  AppendFixed(rules, next, kTakesThree, 3);
  AppendFixed(rules, next, kTakesFour, 4);
  AppendFixed(rules, next, kTakesFive, 5);
  AppendFixed(rules, next, kTakesSix, 6);
  for (int code : kCountedCodes) rules[next++] = {code, ArgByteKind::kCounted, 0, 0, 0};
  for (const ArgByteRule& rule : kSpecialRules) rules[next++] = rule;
  // FindArgByteRule and CodesAreUnique both depend on this order.
  std::sort(rules.begin(), rules.end(), [](const ArgByteRule& a, const ArgByteRule& b) { return a.code < b.code; });
  return rules;
}

constexpr std::array<ArgByteRule, kRuleCount> kRules = BuildRules();

// Comparing neighbours is enough, because sorting has put equal codes side by side.
constexpr bool CodesAreUnique() {
  for (std::size_t i = 1; i < kRules.size(); ++i) {
    if (kRules[i - 1].code == kRules[i].code) return false;
  }
  return true;
}
static_assert(CodesAreUnique(), "a built-in code has two ArgByte rules");

}  // namespace

std::span<const ArgByteRule> ArgByteRules() { return kRules; }

std::optional<ArgByteRule> FindArgByteRule(int code) {
  // Finds the first rule whose code is not below the wanted one, so the match must still be
  // checked: 144 has no rule, the search lands on 145, and the result is empty.
  const auto* found = std::lower_bound(kRules.begin(), kRules.end(), code,
                                       [](const ArgByteRule& rule, int wanted) { return rule.code < wanted; });
  if (found == kRules.end() || found->code != code) return std::nullopt;
  return *found;
}

// Only the low byte of the code is kept, and 257 and 513 both give 1. The prefix is therefore
// chosen from the full code, before the cut.
CallElement MakeCallElement(int code, std::uint8_t argByte) {
  const std::uint8_t prefix = code >= kFirstExtendedCode ? kTagExtendedCall : kTagCall;
  return {prefix, static_cast<std::uint8_t>(code & 0xFF), argByte};
}

// Empty when the code has no rule. `counted` matters only for the counted and ON label kinds,
// where a missing count is written as 0; the other kinds ignore it.
std::optional<CallElement> ResolveCallElement(int code, TargetModel target, std::optional<std::uint8_t> counted) {
  const std::optional<ArgByteRule> rule = FindArgByteRule(code);
  if (!rule) return std::nullopt;
  switch (rule->kind) {
    case ArgByteKind::kFixed:
      return MakeCallElement(code, rule->argByte);
    case ArgByteKind::kTargetDependent:
      return MakeCallElement(code, target == TargetModel::kCedar ? rule->cedarArgByte : rule->argByte);
    case ArgByteKind::kCounted:
    case ArgByteKind::kOnLabels:
      return MakeCallElement(code, counted.value_or(0));
    case ArgByteKind::kReplaced:
      // The prefix follows the replacement code too, and the ArgByte comes from this rule, not
      // from the replacement's own: 172 alone would get 1.
      return MakeCallElement(rule->writtenCode, rule->argByte);
  }
  return std::nullopt;
}

}  // namespace zepbc::codegen
