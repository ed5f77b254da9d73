#include "configure/field_corrections.h"

#include <algorithm>

namespace zepbc::configure {
namespace {

// Parsing saturates here so that a long run of digits cannot overflow; every rule clamps
// far below it.
constexpr int kParseCeiling = 1'000'000;

struct RuleLimits {
  int low;          // smallest value the field may show
  int high;         // largest value the field may show
  int notNumber;    // what text that is not a number stands for
  bool fixesEmpty;  // an empty field is rewritten too (not only non-empty letters)
  bool dropsZeros;  // "07" is rewritten as "7"
};

// One row per rule; indexed by CorrectionRule.
constexpr RuleLimits kRules[] = {
    {0, kMaxLength, kMaxLength, false, false},  // kLength1DFirst
    {0, kMaxLength, 1, false, false},           // kLength1DSecond
    {0, kMaxLength, 0, true, true},             // kLength2D
    {0, kMsiMaxLength, 0, true, true},          // kLength2DMsi
    {1, kMaxLength, 0, true, true},             // kLength2DAtLeastOne
    {0, kMaxByteValue, 0, true, true},          // kByte
};
static_assert(std::size(kRules) == static_cast<std::size_t>(CorrectionRule::kByte) + 1);

}  // namespace

std::optional<int> ParseFieldNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = std::min(value * 10 + (c - '0'), kParseCeiling);
  }
  return value;
}

FieldCorrection CorrectField(CorrectionRule rule, std::string_view text) {
  const RuleLimits& limits = kRules[static_cast<std::size_t>(rule)];
  const std::optional<int> number = ParseFieldNumber(text);
  int value = number.value_or(limits.notNumber);
  bool rewrite = !number && (limits.fixesEmpty || !text.empty());
  if (number && limits.dropsZeros && text.size() >= 2 && text.front() == '0') rewrite = true;
  const int clamped = std::clamp(value, limits.low, limits.high);
  if (clamped != value) rewrite = true;
  value = clamped;

  FieldCorrection correction{value, std::nullopt};
  if (rewrite && std::to_string(value) != text) correction.replacement = std::to_string(value);
  return correction;
}

int ApplyMsiLowerBound(int value) { return (value == 1 || value == 2) ? kMsiMinLength : value; }

}  // namespace zepbc::configure
