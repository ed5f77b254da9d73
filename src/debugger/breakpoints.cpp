/*
 * Parses the hit count and the log message of a breakpoint into structures that can be used at
 * each hit without reading the text again. ParseHitCondition gives a test and a number, which
 * HitCondition::Holds applies to a count of hits; ParseLogMessage separates literal text from
 * expressions but does not check the expressions.
 */
#include "debugger/breakpoints.h"

#include <charconv>

namespace zepbc::debugger {

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

struct HitOperator {
  std::string_view text;
  HitCondition::Test test;
};
// Longest first, so that ">=" is not read as ">".
constexpr HitOperator kHitOperators[] = {
    {">=", HitCondition::Test::kAtLeast}, {"==", HitCondition::Test::kEqual}, {"=", HitCondition::Test::kEqual},
    {">", HitCondition::Test::kAbove},    {"%", HitCondition::Test::kEvery},
};

}  // namespace

bool HitCondition::Holds(long long hits) const {
  switch (test) {
    case Test::kAtLeast: return hits >= count;
    case Test::kEqual: return hits == count;
    case Test::kAbove: return hits > count;
    // "% 3" holds at hits 3, 6 and 9. The parser refuses "% 0", which would divide by zero here.
    case Test::kEvery: return hits % count == 0;
  }
  return false;
}

base::Result<HitCondition> ParseHitCondition(std::string_view text) {
  std::string_view rest = Trimmed(text);
  HitCondition condition;
  for (const HitOperator& op : kHitOperators) {
    if (rest.starts_with(op.text)) {
      condition.test = op.test;
      rest = Trimmed(rest.substr(op.text.size()));
      break;
    }
  }
  // Without an operator the test is still kAtLeast, so "5" means ">= 5". The end check refuses
  // trailing characters as in "5x", and an overflowing number sets status.
  const auto [end, status] = std::from_chars(rest.data(), rest.data() + rest.size(), condition.count);
  if (rest.empty() || status != std::errc() || end != rest.data() + rest.size() || condition.count < 0 ||
      (condition.test == HitCondition::Test::kEvery && condition.count == 0)) {
    return base::Failure{"A hit count is a number, or =, >, >= or % and a number: not '" + std::string(text) + "'"};
  }
  return condition;
}

base::Result<std::vector<LogPart>> ParseLogMessage(std::string_view message) {
  // The last part is always a text part, so characters can be appended to it: "a{X}b" gives "a",
  // X, "b", and "{X}" gives X between two empty texts.
  std::vector<LogPart> parts(1);
  for (std::size_t at = 0; at < message.size(); ++at) {
    const char c = message[at];
    if ((c == '{' || c == '}') && at + 1 < message.size() && message[at + 1] == c) {
      parts.back().text += c;
      ++at;
    } else if (c == '{') {
      const std::size_t close = message.find('}', at + 1);
      if (close == std::string_view::npos) return base::Failure{"A { in the log message has no }."};
      parts.push_back({std::string(message.substr(at + 1, close - at - 1)), true});
      parts.emplace_back();
      at = close;
    } else {
      // A single } outside an expression lands here and stays as text.
      parts.back().text += c;
    }
  }
  return parts;
}

}  // namespace zepbc::debugger
