#pragma once

#include <cstdint>

namespace zepbc::language {

// A token is a code and a signed 32-bit value. Codes below 128 are characters (the
// keyword operators reuse characters no other token needs), 128..439 and 457..527 are
// keywords, 440..456 are the lexical classes. The emitter writes the low byte of a
// keyword's code into the object program, so the numbers are part of the file format.
using TokenCode = std::int32_t;

struct Token {
  TokenCode code = 0;
  std::int32_t value = 0;
};

namespace token {

// Characters and the operators that reuse them.
inline constexpr TokenCode kNotEqual = 33;      // "<>", "><" or a lone "!"
inline constexpr TokenCode kDollar = 36;        // "$"
inline constexpr TokenCode kMod = 37;           // MOD, or a lone "%"
inline constexpr TokenCode kAnd = 38;           // AND, or a lone "&"
inline constexpr TokenCode kOpenParen = 40;     // "("
inline constexpr TokenCode kCloseParen = 41;    // ")"
inline constexpr TokenCode kTimes = 42;         // "*"
inline constexpr TokenCode kPlus = 43;          // "+"
inline constexpr TokenCode kComma = 44;         // ","
inline constexpr TokenCode kMinus = 45;         // minus between two operands
inline constexpr TokenCode kPoint = 46;         // "."
inline constexpr TokenCode kDivide = 47;        // "/"
inline constexpr TokenCode kColon = 58;         // ":"; also the assignment store item
inline constexpr TokenCode kSemicolon = 59;     // ";"
inline constexpr TokenCode kLess = 60;          // "<"
inline constexpr TokenCode kEqual = 61;         // "="
inline constexpr TokenCode kGreater = 62;       // ">"
inline constexpr TokenCode kIntegerDivide = 92; // "\"
inline constexpr TokenCode kPower = 94;         // "^"
inline constexpr TokenCode kUnaryMinus = 95;    // written as "_" by the emitter
inline constexpr TokenCode kXor = 120;          // XOR ("x")
inline constexpr TokenCode kLessEqual = 123;    // "<=" ("{")
inline constexpr TokenCode kOr = 124;           // OR ("|")
inline constexpr TokenCode kGreaterEqual = 125; // ">=" ("}")
inline constexpr TokenCode kNot = 126;          // NOT ("~")

// Keywords the front end handles itself (the full list is the keyword table).
inline constexpr TokenCode kErrorKeyword = 0;
inline constexpr TokenCode kDate = 131;
inline constexpr TokenCode kInput = 134;
inline constexpr TokenCode kLocate = 140;
inline constexpr TokenCode kMid = 141;
inline constexpr TokenCode kPrint = 143;
inline constexpr TokenCode kReturn = 144;
inline constexpr TokenCode kTime = 152;
inline constexpr TokenCode kSendCmd = 189;
inline constexpr TokenCode kFindRecord = 224;
inline constexpr TokenCode kRestart = 241;
inline constexpr TokenCode kStop = 242;
inline constexpr TokenCode kLock = 244;
inline constexpr TokenCode kUnlock = 245;
inline constexpr TokenCode kVersion = 287;
inline constexpr TokenCode kDim = 404;
inline constexpr TokenCode kDisable = 405;
inline constexpr TokenCode kElse = 407;
inline constexpr TokenCode kEnd = 410;
inline constexpr TokenCode kExit = 414;
inline constexpr TokenCode kFor = 415;
inline constexpr TokenCode kGosub = 417;
inline constexpr TokenCode kGoto = 418;
inline constexpr TokenCode kIf = 420;
inline constexpr TokenCode kNext = 425;
inline constexpr TokenCode kOn = 427;
inline constexpr TokenCode kStep = 433;
inline constexpr TokenCode kSub = 434;
inline constexpr TokenCode kThen = 435;
inline constexpr TokenCode kTo = 436;
inline constexpr TokenCode kWend = 438;
inline constexpr TokenCode kWhile = 439;
inline constexpr TokenCode kRem = 454;  // REM never reaches the parser: it ends the line
inline constexpr TokenCode kWifiScan = 512;
inline constexpr TokenCode kFirstExtendedKeyword = 512;  // written with the 0x7F prefix

// Owner codes and structure operations that are no keyword of their own.
inline constexpr TokenCode kAssignment = 401;  // owner of an assignment's items
inline constexpr TokenCode kElseIf = 408;      // owner of an ELSE IF condition
inline constexpr TokenCode kEndSub = 413;      // structure operation of END SUB
inline constexpr TokenCode kEndIf = 411;       // structure operation of END IF

// Lexical classes.
inline constexpr TokenCode kIntegerVariable = 440;
inline constexpr TokenCode kLongVariable = 441;
inline constexpr TokenCode kRealVariable = 442;
inline constexpr TokenCode kStringVariable = 443;
inline constexpr TokenCode kIntegerArray = 444;
inline constexpr TokenCode kLongArray = 445;
inline constexpr TokenCode kRealArray = 446;
inline constexpr TokenCode kStringArray = 447;
inline constexpr TokenCode kIntegerConstant = 448;  // 0..32767
inline constexpr TokenCode kLongConstant = 449;     // above 32767
inline constexpr TokenCode kRealConstant = 450;     // value: IEEE single bits
inline constexpr TokenCode kStringConstant = 451;   // value: string constant index
inline constexpr TokenCode kSubscripts = 452;       // never returned: owner of subscripts
inline constexpr TokenCode kLabel = 453;            // value: a parsing line (or line number)
inline constexpr TokenCode kEndOfLine = 454;
inline constexpr TokenCode kEndOfFile = 455;
inline constexpr TokenCode kInvalid = 456;

inline constexpr TokenCode kFirstLexicalClass = 440;
inline constexpr TokenCode kLastLexicalClass = 456;

}  // namespace token

constexpr bool IsLineEnd(TokenCode code) {
  return code == token::kEndOfLine || code == token::kEndOfFile;
}
constexpr bool IsScalarVariable(TokenCode code) {
  return code >= token::kIntegerVariable && code <= token::kStringVariable;
}
constexpr bool IsArray(TokenCode code) {
  return code >= token::kIntegerArray && code <= token::kStringArray;
}
constexpr bool IsVariableOrArray(TokenCode code) {
  return code >= token::kIntegerVariable && code <= token::kStringArray;
}
constexpr bool IsKeywordCode(TokenCode code) {
  return (code >= 128 && code < token::kFirstLexicalClass) ||
         (code > token::kLastLexicalClass && code <= 527);
}

}  // namespace zepbc::language
