#pragma once

// How the numeric fields of the barcode dialogs correct themselves while the user types.
// Nothing is ever rejected with a message: each rule turns the typed text into a value the
// block can hold and, where the text itself must change, says what the field shows instead.
// Qt-free, so every rule is tested on plain strings.

#include <optional>
#include <string>
#include <string_view>

namespace zepbc::configure {

struct FieldCorrection {
  int value = 0;                           // the number the field now stands for
  std::optional<std::string> replacement;  // new field text, when the typed text must change
};

// The rules, one per kind of field.
enum class CorrectionRule {
  kLength1DFirst,       // 1D length fields: 0-127; letters become 127 ...
  kLength1DSecond,      // ... or 1 in the second field
  kLength2D,            // 2D length fields: 0-127, letters become 0, "07" becomes "7"
  kLength2DMsi,         // as kLength2D but at most 31 (the lower bound 3 is applied on leaving)
  kLength2DAtLeastOne,  // as kLength2D but never 0 (Matrix 25 while "Range" is selected)
  kByte,                // time-outs: 0-255, letters become 0, "007" becomes "7"
};

// Largest value of a 7-bit length and of a byte field.
inline constexpr int kMaxLength = 127;
inline constexpr int kMaxByteValue = 255;
// The MSI reader decodes 3 to 31 digits (0 means any length).
inline constexpr int kMsiMinLength = 3;
inline constexpr int kMsiMaxLength = 31;
// Length and time-out fields take three digits: stored lengths go up to 127.
inline constexpr int kNumberFieldDigits = 3;

// The plain decimal number the text holds, without sign or spaces; nullopt for anything else.
std::optional<int> ParseFieldNumber(std::string_view text);

FieldCorrection CorrectField(CorrectionRule rule, std::string_view text);

// The MSI lower bound, applied when the field is left and at OK: 1 and 2 become 3.
int ApplyMsiLowerBound(int value);

}  // namespace zepbc::configure
