/*
 * Builds the wording for failed token matches and formats entries of the error listing.
 */
#include "compiler/messages.h"

namespace zepbc::compiler {

std::string ExpectMessage(language::TokenCode code) {
  // Codes below 128 are the character itself: 44 gives "Expects a ','.".
  if (code >= 0 && code < 128) {
    return std::string("Expects a '") + static_cast<char>(code) + "'.";
  }
  for (const ExpectText& entry : kExpectTexts) {
    if (entry.code == code) return std::string(entry.text);
  }
  return {};
}

std::string ExpectsDescription(std::string_view description) {
  return "Expects " + std::string(description) + ".";
}

std::string ListingEntry(int lineNumber, std::string_view message) {
  std::string number = std::to_string(lineNumber);
  // Pads only: 7 gets three blanks, 12345 keeps all five digits.
  if (number.size() < 4) number.insert(0, 4 - number.size(), ' ');
  return "Line " + number + " : " + std::string(message) + "\r\n";
}

}  // namespace zepbc::compiler
