/*
 * Answers questions about target masks from one table that pairs terminal models with their bits,
 * and checks at compile time that every model has its bit.
 */
#include "templates/example_catalogue.h"

#include <string>

namespace zepbc::templates {
namespace {

struct TargetBit {
  settings::TargetTerminal target;
  TargetMask bit;
};
constexpr TargetBit kTargetBits[] = {
    {settings::kAlder, kForAlder}, {settings::kBirch, kForBirch}, {settings::kCedar, kForCedar}};
// A model added to the model table without its bit (and its place in kForEveryTarget) fails
// the build.
constexpr bool EveryModelHasABit() {
  unsigned every = 0;
  for (const language::TerminalModel& model : language::kTerminalModels) {
    bool found = false;
    for (const TargetBit& row : kTargetBits) {
      if (row.target == model.code) {
        found = true;
        every |= row.bit;
      }
    }
    if (!found) return false;
  }
  // The collected bits must equal the whole mask, 1 | 2 | 4 = 7, so a bit missing from either side
  // fails.
  return every == kForEveryTarget;
}
static_assert(EveryModelHasABit());

}  // namespace

bool IsWrittenFor(unsigned targets, settings::TargetTerminal target) {
  for (const auto& [code, bit] : kTargetBits)
    if (code == target) return (targets & bit) != 0;
  // A target without a row belongs to no mask.
  return false;
}

std::string TargetsText(unsigned targets) {
  if ((targets & kForEveryTarget) == kForEveryTarget) return "every target";
  std::string text;
  for (const auto& [code, bit] : kTargetBits) {
    // Bits 1 and 4 alone name the first and third models; an empty mask gives empty text.
    if ((targets & bit) == 0) continue;
    if (!text.empty()) text += ", ";
    text += settings::TargetName(code);
  }
  return text;
}

}  // namespace zepbc::templates
