#pragma once

// The code emitter: turns the items the parser records for a statement into postfix code
// elements of the object program, and writes the line ends, jumps and loop arithmetic the
// structure statements ask for. Pass 1 records items and the emitter converts them the same
// way (so that a statement too complex for the lists is found by pass 1) but writes nothing;
// pass 2 builds the whole object program in memory, and Finish() hands out its final bytes,
// which the caller writes to disk once.
//
// The emitter never decides a jump target: the parser passes the parsing line each jump goes
// to (read from its jump-target table), and the line records say where every parsing line
// starts. Nor does it decide an ArgByte: the handler that compiled a call passes the number
// of arguments it gave, by the call form of its catalogue row. Operands (slots, array
// bounds, string texts) come from the symbol tables.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen/elements.h"
#include "codegen/object_file.h"
#include "codegen/postfix.h"
#include "language/pending_items.h"
#include "language/symbol_tables.h"

namespace zepbc::codegen {

// Step of a FOR loop as NEXT writes it: an integer constant or an integer variable.
struct ForStep {
  bool isVariable = false;
  int value = 1;  // the constant, or the index of the integer variable
};

// The ArgByte of a run that is no call.
inline constexpr std::optional<std::uint8_t> kNoCall = std::nullopt;

class Emitter {
 public:
  explicit Emitter(const language::SymbolTables& symbols);

  // Starts pass 2: from here on the operations write (into memory).
  void BeginPass2();
  // True while pass 2 writes (begun and not yet finished). The object writer discards
  // everything else: the one place that decides whether anything is written.
  bool writing() const { return object_.keeps(); }

  // Gathers the trailing run of items owned by `code` and writes it followed by the call
  // element of `code` with `argByte` (top level: returns true in pass 2) or parks it, with
  // its ArgByte, for the enclosing expression (nested: false). kNoCall: the run is no call
  // (an array's subscripts), and nothing follows it.
  bool StatementFlush(language::PendingItemList& items, int code, std::optional<std::uint8_t> argByte);
  // Writes the call element of `code` with `argByte`.
  void WriteCallElement(int code, std::uint8_t argByte);

  // Structure operations. Each returns writing(): in pass 1 the writer discards what they write.
  // A line end also forgets the parked runs of the line, in both passes.
  bool LineEnd(int parsingLine, int lineNumber);                                    // 454
  bool Assignment(language::PendingItemList& items);                                // 401
  bool IfCondition(language::PendingItemList& items, int falseTarget);              // 420
  bool ElseIf(language::PendingItemList& items, int branchEndTarget, int parsingLine,
              int lineNumber, int falseTarget);                                     // 408
  bool Else(int branchEndTarget);                                                   // 407
  // ELSE of a single-line IF, after the THEN statement on parsing line `parsingLine`: the
  // jump past the ELSE statement, then a line end that opens the ELSE statement's line.
  bool SingleLineElse(int pastElseTarget, int parsingLine, int lineNumber);
  bool ForStart(language::PendingItemList& items, int loopVariable, int parsingLine,
                int lineNumber);                                                    // 415
  bool ForTest(language::PendingItemList& items, int loopVariable, char sign,
               int exitTarget);                                                     // 436
  bool Next(int loopVariable, ForStep step, char sign, int testLine);               // 425
  bool While(language::PendingItemList& items, int exitTarget);                     // 439
  bool Jump(int targetLine);     // 438 WEND, 414 EXIT, 418 GOTO
  bool CallSub(int targetLine);  // 417 GOSUB
  // 144 RETURN (with the parsing line of its label, or none) and 413 END SUB (none).
  bool Return(std::optional<int> labelLine);
  // A string constant element that is not in the program text (PRINT's " " and "\r\n").
  bool StringElement(std::string_view text);

  // 455: the header with its slot counts and line tables, the code and the fill, for a
  // program whose last parsing line is `lastParsingLine`; nothing when pass 2 never began.
  std::optional<std::vector<std::uint8_t>> Finish(int lastParsingLine);

  std::size_t codeLength() const { return object_.codeLength(); }
  const ObjectFileWriter& object() const { return object_; }

  // Set once a statement needed more list entries or pending operators than the lists hold;
  // the parser reports "Statement too complex." on that line and clears it.
  bool tooComplex() const { return tooComplex_; }
  void ClearTooComplex() { tooComplex_ = false; }

 private:
  // Gather, conversion and (top level) writing of the run of `key`. Returns true when the
  // run was top level, false when it was parked under a new link.
  bool Flush(language::PendingItemList& items, int key, std::optional<std::uint8_t> argByte);
  void WriteList(std::span<CodeEntry> entries);
  void WriteDeferredRun(int key);
  void WriteEntry(CodeEntry& entry);
  void WriteOperand(int code, int value);
  void WriteArrayRef(language::VariableType type, int index);
  void WriteVarRef(language::VariableType type, int index);
  void WriteOperator(int code);
  void ForgetParkedRuns();
  std::optional<std::uint8_t> ParkedArgByteOf(int link) const;
  SlotCounts ComputeSlotCounts() const;

  const language::SymbolTables& symbols_;
  bool begun_ = false;
  bool tooComplex_ = false;
  ObjectFileWriter object_{WriterMode::kDiscard};
  PostfixConverter converter_;
  EntryList work_;
  EntryList output_;
  EntryList deferred_;
  // The ArgBytes of the calls parked in `deferred_`, by link number (subscripts have none).
  std::vector<std::pair<int, std::uint8_t>> parkedArgBytes_;
  int linkCounter_ = 0;  // only grows: a link number is never reused
};

// Header slot count of one type from its last variable: its slot + 1, plus its element
// count when it is an array; 0 without variables. (Terminals size storage from these words
// as they stand, so the extra slot of a trailing array is kept.)
std::uint16_t SlotCountOf(const language::VariableRecord* lastVariable);

}  // namespace zepbc::codegen
