#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "language/name_map.h"
#include "language/program_limits.h"

namespace zepbc::language {

// Index into the terminal's storage of one variable type: a scalar takes one slot, an
// array its element count.
using StorageSlot = std::uint32_t;

enum class VariableType : std::uint8_t { kInteger = 0, kLong = 1, kReal = 2, kString = 3 };
inline constexpr int kVariableTypeCount = 4;

struct VariableRecord {
  std::string name;         // upper case, without its type suffix
  StorageSlot slot = 0;     // first storage slot; assigned in pass 2 at the first reference
  std::int32_t dims = 0;    // 0 scalar, 1 or 2 array (1 while a DIM is being parsed)
  std::int32_t lower1 = 0;  // bounds of the first and second dimension
  std::int32_t lower2 = 0;
  std::int32_t upper1 = 0;
  std::int32_t upper2 = 0;

  // Storage slots the variable takes: 1 for a scalar, the element count for an array.
  std::int64_t SlotCount() const;
};

// The variables of one type, in order of creation; the index is the variable token's value.
class VariableTable {
 public:
  static constexpr int kCapacity = kVariableLimit;

  // Index of `name`, or nothing.
  std::optional<std::int32_t> Find(HashedName name) const;
  // Creates a variable (the name must be new) and returns its index. Beyond the capacity
  // the name is only counted: it gets an index but no record.
  std::int32_t Add(HashedName name, std::int32_t dims);

  // Every distinct name met, also beyond the capacity.
  int Count() const { return static_cast<int>(indexByName_.size()); }
  // The record of `index`, or nullptr when it was not stored.
  const VariableRecord* Record(std::int32_t index) const;
  VariableRecord* MutableRecord(std::int32_t index);

  // Gives record `index` its storage slot at its first pass-2 reference: consecutive slots
  // per type in index order, each array taking its element count.
  void AssignSlot(std::int32_t index);
  // Slots the whole table takes.
  std::int64_t TotalSlots() const;
  // The slot count the object program's header gives this type: every variable's slots,
  // and one more behind a trailing array (terminals size storage from the word as it stands).
  std::int64_t HeaderSlotCount() const;
  bool StorageFits() const { return HeaderSlotCount() <= kStorageSlotLimit; }

  void Clear();

 private:
  std::vector<VariableRecord> records_;
  NameMap indexByName_;
};

struct LabelRecord {
  std::string name;        // upper case, compared in full
  std::int32_t line = 0;   // parsing line of the definition
};

// Named labels in order of definition.
class LabelTable {
 public:
  static constexpr int kCapacity = kLabelLimit;

  // Parsing line of the label `name`, or nothing.
  std::optional<std::int32_t> Find(HashedName name) const;
  // Defines a new label (the name must be new).
  void Define(HashedName name, std::int32_t line);

  int Count() const { return static_cast<int>(lineByName_.size()); }
  const LabelRecord* Record(int index) const;
  void Clear();

 private:
  std::vector<LabelRecord> records_;
  NameMap lineByName_;
};

// The line-number label at the start of the source line that begins each parsing line.
// "Has a label" is kept apart from the number, so a label 0 is an ordinary label.
class LineLabelTable {
 public:
  static constexpr int kCapacity = kParsingLineLimit;

  // Records the label `number` on `parsingLine`; only the first line with a number keeps it
  // for lookups (a second one is the duplicate the pass driver reports).
  void Store(std::int32_t parsingLine, std::int32_t number);
  // The first parsing line that carries `number` (1..lastLine), or nothing.
  std::optional<std::int32_t> FirstLineWith(std::int32_t number, std::int32_t lastLine) const;
  // The label of `parsingLine`, or nothing.
  std::optional<std::int32_t> LabelOf(std::int32_t parsingLine) const;
  void Clear();

 private:
  struct Entry {
    bool present = false;
    std::int32_t number = 0;
  };
  std::array<Entry, kCapacity> entries_{};
  std::unordered_map<std::int32_t, std::int32_t> firstLineByNumber_;
};

// jt[k]: the parsing line that the jump written on parsing line k goes to. Entry 0 is never
// used; the last parsing line (the final STOP) never jumps, so 1..999 suffice.
class JumpTargetTable {
 public:
  static constexpr int kCapacity = kParsingLineLimit;

  void Set(std::int32_t parsingLine, std::int32_t target) {
    if (parsingLine > 0 && parsingLine < kCapacity) entries_[static_cast<std::size_t>(parsingLine)] = target;
  }
  std::int32_t Get(std::int32_t parsingLine) const {
    if (parsingLine > 0 && parsingLine < kCapacity) return entries_[static_cast<std::size_t>(parsingLine)];
    return 0;
  }
  void Clear() { entries_.fill(0); }

 private:
  std::array<std::int32_t, kCapacity> entries_{};
};

// String constants in order of appearance; the index is the string token's value.
class StringConstantTable {
 public:
  static constexpr int kCapacity = kStringConstantLimit;

  // Stores `text` (only counted beyond the capacity) and returns its index.
  std::int32_t Add(std::string_view text);
  int Count() const { return count_; }
  // The text of `index`, or empty when it was not stored.
  std::string_view Text(std::int32_t index) const;
  void Clear();

 private:
  std::vector<std::string> texts_;
  int count_ = 0;
};

// The step sign of every FOR statement, in text order: pass 2 writes a loop's test before
// it reads the STEP clause, so it takes the sign pass 1 stored.
class ForSignList {
 public:
  static constexpr int kCapacity = kForSignCapacity;

  void Set(int forIndex, char sign) {
    if (forIndex >= 0 && forIndex < kCapacity) signs_[static_cast<std::size_t>(forIndex)] = sign;
  }
  // '+' or '-'; '+' for an index never stored.
  char Get(int forIndex) const {
    if (forIndex >= 0 && forIndex < kCapacity && signs_[static_cast<std::size_t>(forIndex)] != 0)
      return signs_[static_cast<std::size_t>(forIndex)];
    return '+';
  }
  void Clear() { signs_.fill(0); }

 private:
  std::array<char, kCapacity> signs_{};
};

// Everything pass 1 learns about a program's names and constants that pass 2 needs again.
struct SymbolTables {
  std::array<VariableTable, kVariableTypeCount> variables;
  LabelTable labels;
  LineLabelTable lineLabels;
  JumpTargetTable jumpTargets;
  StringConstantTable strings;
  ForSignList forSigns;

  VariableTable& Variables(VariableType type) { return variables[static_cast<std::size_t>(type)]; }
  const VariableTable& Variables(VariableType type) const {
    return variables[static_cast<std::size_t>(type)];
  }

  // Reads for the emitter. A record that was never stored reads as an empty scalar.
  const VariableRecord& Variable(VariableType type, std::int32_t index) const;
  int VariableCount(VariableType type) const { return Variables(type).Count(); }
  std::string_view StringConstant(std::int32_t index) const { return strings.Text(index); }

  // Pass 1 starts from empty tables; pass 2 reuses what pass 1 left.
  void ResetForPass1();
};

}  // namespace zepbc::language
