/*
 * Numbers a program's variables and string constants in the order they are met, and ties labels to
 * parsing lines, keeping records up to fixed capacities. Names and counts go on growing past them,
 * so an index can exist without a record, and readers must expect nullptr or empty text. Pass 1
 * fills the tables after ResetForPass1; pass 2 gives variables their slots, which build on each
 * other's array bounds, so the bounds must be final by then.
 */
#include "language/symbol_tables.h"

namespace zepbc::language {

std::int64_t VariableRecord::SlotCount() const {
  if (dims == 0) return 1;
  // Widened before subtracting, so extreme bounds can't overflow 32 bits. Bounds 0..10 and 1..3
  // give 3 * 11 = 33; an unused second dimension left at 0..0 counts as 1.
  return (static_cast<std::int64_t>(upper2) - lower2 + 1) *
         (static_cast<std::int64_t>(upper1) - lower1 + 1);
}

std::optional<std::int32_t> VariableTable::Find(HashedName name) const {
  return indexByName_.Find(name);
}

std::int32_t VariableTable::Add(HashedName name, std::int32_t dims) {
  // Read before Insert raises the size: the 101st name gets index 100 and no record.
  const auto index = static_cast<std::int32_t>(indexByName_.size());
  indexByName_.Insert(name, index);
  if (index < kCapacity) {
    // Room for the whole table at once: records never move, so a record reference stays
    // valid while more names are read.
    if (records_.empty()) records_.reserve(kCapacity);
    VariableRecord record;
    record.name = std::string(name.text);
    record.dims = dims;
    records_.push_back(std::move(record));
  }
  return index;
}

const VariableRecord* VariableTable::Record(std::int32_t index) const {
  if (index < 0 || index >= static_cast<std::int32_t>(records_.size())) return nullptr;
  return &records_[static_cast<std::size_t>(index)];
}

VariableRecord* VariableTable::MutableRecord(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(records_.size())) return nullptr;
  return &records_[static_cast<std::size_t>(index)];
}

void VariableTable::AssignSlot(std::int32_t index) {
  VariableRecord* record = MutableRecord(index);
  // Index 0 stays at slot 0; for the others a nonzero slot means already assigned, so repeated
  // references change nothing.
  if (record == nullptr || index == 0 || record->slot != 0) return;
  // Needs the previous record's slot to be assigned already. After an 11-element array at slot 1,
  // the next variable starts at 12.
  const VariableRecord& previous = records_[static_cast<std::size_t>(index - 1)];
  record->slot = static_cast<StorageSlot>(previous.slot + previous.SlotCount());
}

std::int64_t VariableTable::TotalSlots() const {
  std::int64_t total = 0;
  for (const VariableRecord& record : records_) total += record.SlotCount();
  return total;
}

std::int64_t VariableTable::HeaderSlotCount() const {
  if (records_.empty()) return 0;
  // A scalar followed by an 11-element array gives 12 + 1 = 13.
  return TotalSlots() + (records_.back().dims > 0 ? 1 : 0);
}

void VariableTable::Clear() {
  records_.clear();
  indexByName_.clear();
}

std::optional<std::int32_t> LabelTable::Find(HashedName name) const {
  return lineByName_.Find(name);
}

void LabelTable::Define(HashedName name, std::int32_t line) {
  lineByName_.Insert(name, line);
  // Past the capacity Find still knows the label, but Record returns nullptr for it.
  if (static_cast<int>(records_.size()) < kCapacity) records_.push_back({std::string(name.text), line});
}

const LabelRecord* LabelTable::Record(int index) const {
  if (index < 0 || index >= static_cast<int>(records_.size())) return nullptr;
  return &records_[static_cast<std::size_t>(index)];
}

void LabelTable::Clear() {
  records_.clear();
  lineByName_.clear();
}

void LineLabelTable::Store(std::int32_t parsingLine, std::int32_t number) {
  if (parsingLine > 0 && parsingLine < kCapacity) {
    entries_[static_cast<std::size_t>(parsingLine)] = {true, number};
  }
  // emplace leaves an existing entry alone, so the first line wins, while entries_ above still
  // records a duplicate on its own line.
  firstLineByNumber_.emplace(number, parsingLine);
}

std::optional<std::int32_t> LineLabelTable::FirstLineWith(std::int32_t number,
                                                          std::int32_t lastLine) const {
  const auto found = firstLineByNumber_.find(number);
  if (found == firstLineByNumber_.end() || found->second > lastLine) return std::nullopt;
  return found->second;
}

std::optional<std::int32_t> LineLabelTable::LabelOf(std::int32_t parsingLine) const {
  if (parsingLine <= 0 || parsingLine >= kCapacity) return std::nullopt;
  const Entry& entry = entries_[static_cast<std::size_t>(parsingLine)];
  if (!entry.present) return std::nullopt;
  return entry.number;
}

void LineLabelTable::Clear() {
  entries_.fill({});
  firstLineByNumber_.clear();
}

std::int32_t StringConstantTable::Add(std::string_view text) {
  // Equal texts are not merged; each call takes a new index.
  const std::int32_t index = count_++;
  if (index < kCapacity) texts_.emplace_back(text);
  return index;
}

std::string_view StringConstantTable::Text(std::int32_t index) const {
  if (index < 0 || index >= static_cast<std::int32_t>(texts_.size())) return {};
  // The view points into texts_, so a later Add or Clear can invalidate it.
  return texts_[static_cast<std::size_t>(index)];
}

void StringConstantTable::Clear() {
  texts_.clear();
  count_ = 0;
}

const VariableRecord& SymbolTables::Variable(VariableType type, std::int32_t index) const {
  // Static because the result is returned by reference.
  static const VariableRecord kMissing{};
  const VariableRecord* record = Variables(type).Record(index);
  return record != nullptr ? *record : kMissing;
}

void SymbolTables::ResetForPass1() {
  for (VariableTable& table : variables) table.Clear();
  labels.Clear();
  lineLabels.Clear();
  jumpTargets.Clear();
  strings.Clear();
  forSigns.Clear();
}

}  // namespace zepbc::language
