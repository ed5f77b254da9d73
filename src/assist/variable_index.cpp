/*
 * Finds the variables of a BASIC buffer, either by one pass over the whole text or by joining
 * cached records of runs of lines. Replace keeps the division into runs in step with edits and
 * drops the records it touches. Variables walks the runs in text order, rereads a run when the
 * runs before it would change its reading, and returns no value where the join might differ from
 * one pass. FirstSpelling uses the same runs with a cache of its own. Const calls fill these
 * caches and the name table too, so calls on one index must not overlap.
 */
#include "assist/variable_index.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_set>
#include <utility>

#include "assist/program_analysis.h"
#include "assist/program_style.h"
#include "assist/source_scan.h"
#include "compiler/messages.h"
#include "language/program_limits.h"

namespace zepbc::assist {

namespace token = language::token;
using detail::NameId;
using detail::RunRecord;
using detail::RunSeed;
using detail::RunVariable;
using detail::SeedVariable;

namespace {

// A run whose seed keeps changing after this many readings is left to the whole-text pass.
constexpr int kSeedReadings = 4;
constexpr std::size_t kTypeCount = language::kVariableTypeCount;

std::size_t TypeIndex(language::VariableType type) { return static_cast<std::size_t>(type); }

// The bytes of lines [first, first + count), with their line breaks.
std::string_view TextOf(const detail::DocumentLines& lines, std::string_view text, std::int32_t first,
                        std::int32_t count) {
  const auto starts = lines.Starts();
  const std::size_t begin = starts[static_cast<std::size_t>(first)];
  const auto past = static_cast<std::size_t>(first + count);
  const std::size_t end = past < starts.size() ? starts[past] : text.size();
  return text.substr(begin, end - begin);
}

// A cheap filter before ScanLine. It also hits inside strings and longer words, which costs a scan
// but not a wrong answer, since ContinuesAfterElseIf then looks at the pieces.
bool ContainsElse(std::string_view line) {
  constexpr std::string_view kElse = "ELSE";
  const auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
  return std::search(line.begin(), line.end(), kElse.begin(), kElse.end(),
                     [&](char a, char b) { return upper(a) == b; }) != line.end();
}

// ELSE IF … THEN with a statement behind it on the line: that statement is compiled only when
// an IF is open, which may be an IF of the text before the run.
bool ContinuesAfterElseIf(std::string_view line, language::TargetTerminal target) {
  if (!ContainsElse(line)) return false;
  const std::vector<detail::Piece> pieces = detail::ScanLine(line, target);
  bool afterElseIf = false;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].IsKeyword(token::kElse) && i + 1 < pieces.size() && pieces[i + 1].IsKeyword(token::kIf)) {
      afterElseIf = true;
    } else if (afterElseIf && pieces[i].IsKeyword(token::kThen)) {
      // The first THEN after the ELSE IF decides: "ELSE IF A THEN PRINT" counts, while the same
      // line with nothing or a comment behind THEN does not.
      return i + 1 < pieces.size() && pieces[i + 1].kind != detail::PieceKind::kComment;
    }
  }
  return false;
}

bool AnyLineContinuesAfterElseIf(std::string_view text, language::TargetTerminal target) {
  for (std::string_view line : detail::SplitLines(text)) {
    if (ContinuesAfterElseIf(line, target)) return true;
  }
  return false;
}

// Gives a list one canonical form, so that two seeds compare equal whatever order their names were
// found in.
template <typename T>
void SortUnique(std::vector<T>& values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

}  // namespace

std::vector<StoredVariable> VariablesOfWholeText(const Document& document, const detail::DocumentLines& lines,
                                                 BlankedWord blank) {
  // The pass reads a copy, in which the blanked word is overwritten with spaces; the other columns
  // and the line starts stay where they were.
  std::string text(document.text);
  if (blank.line >= 0 && static_cast<std::size_t>(blank.line) < lines.Count()) {
    const auto line = static_cast<std::size_t>(blank.line);
    // The range is cut to the line, so its line break stays. A negative line, or a range that is
    // empty after the cut, blanks nothing.
    const std::size_t to = std::min<std::size_t>(static_cast<std::size_t>(std::max(blank.to, 0)), lines[line].size());
    for (auto c = static_cast<std::size_t>(std::max(blank.from, 0)); c < to; ++c) text[lines.Starts()[line] + c] = ' ';
  }
  const auto session = detail::RunPass1ForTables(text, document.target);
  std::vector<StoredVariable> variables;
  for (int type = 0; type < language::kVariableTypeCount; ++type) {
    const auto variableType = static_cast<language::VariableType>(type);
    const language::VariableTable& table = session->tables().Variables(variableType);
    for (int index = 0; index < table.Count(); ++index) {
      const language::VariableRecord* record = table.Record(index);
      if (record != nullptr) variables.push_back({variableType, record->name, record->dims > 0});
    }
  }
  return variables;
}

// The runs' records joined in text order: what the tables of one pass over the buffer hold
// after each run.
class VariableIndex::Join {
 public:
  // indexOf_ maps a name's id to its place in the type's list. An id past its end and an entry of
  // -1 both mean that no joined run has the name. The pointer holds until the next Add, which may
  // move the list.
  const RunVariable* Find(language::VariableType type, NameId name) const {
    const std::vector<std::int32_t>& indexOf = indexOf_[TypeIndex(type)];
    if (name >= indexOf.size() || indexOf[name] < 0) return nullptr;
    return &variables_[TypeIndex(type)][static_cast<std::size_t>(indexOf[name])];
  }

  // The seed `record`'s run must be read with after the runs joined so far: every name of
  // theirs that the run uses as an array or declares, or that it was read with; the labels and
  // line numbers it defines again.
  RunSeed SeedFor(const RunRecord& record) const {
    RunSeed seed;
    // A record lists the names its run added beyond its seed, so the names it was seeded with have
    // to be checked again here. Otherwise a run seeded with array A would lose A from the next
    // seed and be reread back and forth.
    for (const SeedVariable& seeded : record.seed.variables) {
      if (const RunVariable* before = Find(seeded.type, seeded.name)) {
        seed.variables.push_back({seeded.type, seeded.name, before->dims});
      }
    }
    for (const RunVariable& added : record.variables) {
      const RunVariable* before = Find(added.type, added.name);
      // A name that is a plain variable on both sides needs no seed, as Add skips the second one;
      // runs that share such names cause no reread.
      if (before != nullptr && (before->dims > 0 || added.dims > 0)) {
        seed.variables.push_back({added.type, added.name, before->dims});
      }
    }
    for (const auto* labels : {&record.seed.labels, &record.labels}) {
      for (const NameId label : *labels) {
        if (label < labels_.size() && labels_[label]) seed.labels.push_back(label);
      }
    }
    for (const auto* numbers : {&record.seed.lineNumbers, &record.lineNumbers}) {
      for (const std::int32_t number : *numbers) {
        if (lineNumbers_.contains(number)) seed.lineNumbers.push_back(number);
      }
    }
    SortUnique(seed.variables);
    SortUnique(seed.labels);
    SortUnique(seed.lineNumbers);
    return seed;
  }

  // False where the join stops being what one pass gives.
  bool Add(const RunRecord& record) {
    if (!record.trusted) return false;
    // Deeper than this, an IF of the run fails only when read after the text before it.
    if (openIfs_ + record.deepestIf > language::kIfNestingLimit) return false;
    // The first run that has a name decides its record and its place, as in a single pass. A
    // return of false can leave a run half added, so the join must be dropped then.
    for (const RunVariable& variable : record.variables) {
      if (Find(variable.type, variable.name) != nullptr) continue;
      std::vector<RunVariable>& list = variables_[TypeIndex(variable.type)];
      // Beyond the table's capacity names are counted without a record, which changes how
      // later runs read them.
      if (list.size() == static_cast<std::size_t>(language::kVariableLimit)) return false;
      std::vector<std::int32_t>& indexOf = indexOf_[TypeIndex(variable.type)];
      if (variable.name >= indexOf.size()) indexOf.resize(variable.name + 1, -1);
      indexOf[variable.name] = static_cast<std::int32_t>(list.size());
      list.push_back(variable);
    }
    for (const NameId label : record.labels) {
      if (label >= labels_.size()) labels_.resize(label + 1, false);
      labels_[label] = true;
    }
    lineNumbers_.insert(record.lineNumbers.begin(), record.lineNumbers.end());
    // An END IF is unmatched when the run has no IF open at that point, so it comes before the IFs
    // left open at the end and closes those of earlier runs. With 2 open, 1 unmatched and 1 left
    // open the result is 2; surplus END IFs stop at 0.
    openIfs_ = std::max(0, openIfs_ - record.unmatchedEndIfs) + record.ifsOpenAtEnd;
    return true;
  }

  // As VariableTable::StorageFits for every type; the storage only grows while pass 1 reads,
  // so fitting at the end means no run's storage check failed in the one pass either.
  bool StorageFits() const {
    for (const std::vector<RunVariable>& list : variables_) {
      std::int64_t slots = 0;
      for (const RunVariable& variable : list) slots += variable.slots;
      if (!list.empty() && list.back().dims > 0) ++slots;
      if (slots > language::kStorageSlotLimit) return false;
    }
    return true;
  }

  std::vector<StoredVariable> Variables(const std::vector<std::string>& names) const {
    std::vector<StoredVariable> variables;
    for (std::size_t type = 0; type < kTypeCount; ++type) {
      for (const RunVariable& variable : variables_[type]) {
        variables.push_back({static_cast<language::VariableType>(type), names[variable.name], variable.dims > 0});
      }
    }
    return variables;
  }

 private:
  // One list per type in order of first appearance; StorageFits looks at the last entry, so the
  // order counts.
  std::array<std::vector<RunVariable>, kTypeCount> variables_;
  std::array<std::vector<std::int32_t>, kTypeCount> indexOf_;
  std::vector<bool> labels_;
  std::unordered_set<std::int32_t> lineNumbers_;
  std::int32_t openIfs_ = 0;
};

// A run has at least one line, since the cutting loops in Replace and Split advance by runLines_
// and would not end with 0.
VariableIndex::VariableIndex(language::TargetTerminal target, std::int32_t lineCount, std::int32_t runLines)
    : target_(target), runLines_(std::max(1, runLines)) {
  Replace(0, 0, lineCount);
}

// Has to be called for each edit before Variables or FirstSpelling, whose line-count test cannot
// notice an edit that keeps the count. With runLines_ 10 and runs of 10, 10 and 10 lines,
// Replace(12, 15, 1) merges the second and third run and leaves 20 - 15 + 1 = 6 lines in it.
void VariableIndex::Replace(std::int32_t first, std::int32_t oldCount, std::int32_t newCount) {
  first = std::clamp(first, 0, lineCount_);
  oldCount = std::clamp(oldCount, 0, lineCount_ - first);
  newCount = std::max(0, newCount);
  lineCount_ += newCount - oldCount;
  if (runs_.empty()) {
    for (std::int32_t cut = 0; cut < newCount; cut += runLines_) {
      runs_.push_back({std::min(runLines_, newCount - cut), std::nullopt, std::nullopt});
    }
    return;
  }
  // The run holding line `first` (the last one for lines added at the end) and those holding
  // the rest of the replaced lines become one run.
  std::size_t run = 0;
  std::int32_t start = 0;
  while (run + 1 < runs_.size() && start + runs_[run].lines <= first) start += runs_[run++].lines;
  std::size_t last = run;
  std::int32_t end = start + runs_[run].lines;
  while (end < first + oldCount && last + 1 < runs_.size()) end += runs_[++last].lines;
  // A small run left behind takes in the next one, so that deletions do not leave many tiny runs.
  if (end - start - oldCount + newCount < runLines_ / 2 && last + 1 < runs_.size()) end += runs_[++last].lines;
  // The merged run loses its record and spellings because its text changed. Later runs keep theirs
  // though their lines move: spellings count lines from the run's start, and Variables checks each
  // record's seed again.
  runs_[run] = {end - start - oldCount + newCount, std::nullopt, std::nullopt};
  runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(run + 1), runs_.begin() + static_cast<std::ptrdiff_t>(last + 1));
  // An empty run is dropped unless it is the only one, which stays to take in lines added later.
  if (runs_[run].lines == 0 && runs_.size() > 1) {
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(run));
    return;
  }
  Split(run);
}

// With runLines_ 10, a run of 20 lines stays whole and one of 35 becomes 10, 10 and 15. The last
// piece is longer than runLines_, so no small remainder is left.
void VariableIndex::Split(std::size_t run) {
  const std::int32_t total = runs_[run].lines;
  if (total <= 2 * runLines_) return;
  std::vector<detail::Run> pieces;
  for (std::int32_t left = total; left > 0;) {
    const std::int32_t lines = left > 2 * runLines_ ? runLines_ : left;
    pieces.push_back({lines, std::nullopt, std::nullopt});
    left -= lines;
  }
  runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(run));
  runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(run), std::make_move_iterator(pieces.begin()),
               std::make_move_iterator(pieces.end()));
}

// Ids are places in names_, which is only appended to here, so the ids in cached records stay
// valid after edits. An unknown name gets an id even when it is merely looked up.
NameId VariableIndex::IdOf(std::string_view name) const {
  const auto [at, added] = ids_.try_emplace(std::string(name), static_cast<NameId>(names_.size()));
  if (added) names_.emplace_back(name);
  return at->second;
}

std::vector<detail::RunSpelling> VariableIndex::SpellingsOf(const detail::DocumentLines& lines, std::int32_t first,
                                                             std::int32_t count) const {
  std::vector<detail::RunSpelling> spellings;
  for (std::int32_t line = first; line < first + count; ++line) {
    const std::string_view text = lines[static_cast<std::size_t>(line)];
    for (const auto& [spelled, written] : detail::StyleOfLine(text, detail::ScanLine(text, target_)).spellings) {
      spellings.push_back({IdOf(spelled), line - first});
    }
  }
  // The first line of each name.
  std::stable_sort(spellings.begin(), spellings.end(),
                   [](const detail::RunSpelling& a, const detail::RunSpelling& b) { return a.name < b.name; });
  // The stable sort left each name's lines in ascending order, so the entry that unique keeps is
  // the earliest. The binary search in FirstSpelling needs the order by id.
  spellings.erase(std::unique(spellings.begin(), spellings.end(),
                              [](const detail::RunSpelling& a, const detail::RunSpelling& b) { return a.name == b.name; }),
                  spellings.end());
  spellings.shrink_to_fit();
  return spellings;
}

std::optional<VariableIndex::Spelling> VariableIndex::FirstSpelling(const detail::DocumentLines& lines,
                                                                   const std::string& name, std::int32_t from) const {
  if (static_cast<std::size_t>(lineCount_) != lines.Count()) return std::nullopt;
  const auto spellingOn = [&](std::int32_t line) -> std::optional<Spelling> {
    const std::string_view text = lines[static_cast<std::size_t>(line)];
    for (auto& [spelled, written] : detail::StyleOfLine(text, detail::ScanLine(text, target_)).spellings) {
      if (spelled == name) return Spelling{line, std::move(written)};
    }
    return std::nullopt;
  };
  const NameId id = IdOf(name);
  std::int32_t first = 0;
  for (detail::Run& run : runs_) {
    const std::int32_t past = first + run.lines;
    if (from > first && from < past) {
      // Part of a run: its lines are read.
      for (std::int32_t line = from; line < past; ++line) {
        if (auto spelling = spellingOn(line)) return spelling;
      }
    } else if (from <= first) {
      if (!run.spellings) run.spellings = SpellingsOf(lines, first, run.lines);
      const auto found = std::lower_bound(run.spellings->begin(), run.spellings->end(), id,
                                          [](const detail::RunSpelling& s, NameId n) { return s.name < n; });
      if (found != run.spellings->end() && found->name == id) return spellingOn(first + found->line);
    }
    first = past;
  }
  return std::nullopt;
}

// Runs pass 1 over the run alone, with the tables filled from the seed first, so that the run
// meets those names as it would after the text before it. What it finds beyond the seed goes into
// the record, with the IF counts that Join needs.
RunRecord VariableIndex::Read(std::string_view text, RunSeed seed) const {
  std::array<int, kTypeCount> seededOfType{};
  for (const SeedVariable& variable : seed.variables) ++seededOfType[TypeIndex(variable.type)];
  const auto session = detail::RunPass1OfPart(text, target_, [&](language::SymbolTables& tables) {
    for (const SeedVariable& variable : seed.variables) {
      tables.Variables(variable.type).Add(language::HashedName(names_[variable.name]), variable.dims);
    }
    for (const NameId label : seed.labels) tables.labels.Define(language::HashedName(names_[label]), 0);
    // Stored on parsing line 0, which no line has: every line numbered so counts as again.
    for (const std::int32_t number : seed.lineNumbers) tables.lineLabels.Store(0, number);
  });
  const language::SymbolTables& tables = session->tables();
  RunRecord record;
  for (std::size_t type = 0; type < kTypeCount; ++type) {
    const auto variableType = static_cast<language::VariableType>(type);
    const language::VariableTable& table = tables.Variables(variableType);
    if (table.Count() > language::VariableTable::kCapacity) record.trusted = false;
    // The seeded entries come first in the table, so their count is where the run's own names
    // begin. This needs a seed without duplicates, which SortUnique gives.
    for (int index = seededOfType[type]; index < table.Count(); ++index) {
      const language::VariableRecord* variable = table.Record(index);
      if (variable == nullptr) break;
      record.variables.push_back({variableType, IdOf(variable->name), variable->dims, variable->SlotCount()});
    }
  }
  if (tables.labels.Count() > language::LabelTable::kCapacity) record.trusted = false;
  for (auto index = static_cast<int>(seed.labels.size()); index < tables.labels.Count(); ++index) {
    if (const language::LabelRecord* label = tables.labels.Record(index)) record.labels.push_back(IdOf(label->name));
  }
  const std::int32_t parsingLines = session->state().parsingLine;
  if (parsingLines >= language::LineLabelTable::kCapacity) record.trusted = false;
  for (std::int32_t line = 1; line < std::min(parsingLines + 1, language::LineLabelTable::kCapacity); ++line) {
    if (const auto number = tables.lineLabels.LabelOf(line)) record.lineNumbers.push_back(*number);
  }
  SortUnique(record.lineNumbers);
  const language::OpenStatements& ifs = session->state().structures.ifs;
  record.ifsOpenAtEnd = ifs.Depth();
  record.deepestIf = ifs.Deepest();
  // The depth at the end does not show an END IF that found nothing to close, so these are counted
  // from the diagnostics.
  record.unmatchedEndIfs = static_cast<std::int32_t>(
      std::count_if(session->diagnostics().begin(), session->diagnostics().end(),
                    [](const compiler::Diagnostic& d) { return d.message == compiler::message::kUnexpectedEndIf; }));
  // A byte 0xFF read where a word could start ends the program there (two end it anywhere).
  if (text.find('\xFF') != std::string_view::npos) record.trusted = false;
  if (AnyLineContinuesAfterElseIf(text, target_)) record.trusted = false;
  // Kept so that Variables can tell whether a later join still asks for the same seed.
  record.seed = std::move(seed);
  return record;
}

std::optional<std::vector<StoredVariable>> VariableIndex::Variables(const Document& document,
                                                                    const detail::DocumentLines& lines,
                                                                    BlankedWord blank) const {
  if (static_cast<std::size_t>(lineCount_) != lines.Count()) return std::nullopt;
  if (blank.line >= 0 && blank.line < lineCount_) {
    blank.from = std::max(blank.from, 0);
    blank.to = std::min(blank.to, static_cast<std::int32_t>(lines[static_cast<std::size_t>(blank.line)].size()));
  }
  Join join;
  std::optional<RunRecord> blankedRecord;
  std::int32_t first = 0;
  for (detail::Run& run : runs_) {
    std::string_view text = TextOf(lines, document.text, first, run.lines);
    std::string blanked;
    const bool holdsBlank = blank.from < blank.to && blank.line >= first && blank.line < first + run.lines;
    if (holdsBlank) {
      blanked = text;
      const std::size_t lineAt = lines.Starts()[static_cast<std::size_t>(blank.line)] -
                                 lines.Starts()[static_cast<std::size_t>(first)];
      for (std::int32_t c = blank.from; c < blank.to; ++c) blanked[lineAt + static_cast<std::size_t>(c)] = ' ';
      text = blanked;
    }
    // The blanked text is not the buffer's text, so its record is kept apart and the run's cached
    // one stays usable for the next call.
    std::optional<RunRecord>& record = holdsBlank ? blankedRecord : run.record;
    if (!record) record = Read(text, {});
    // Rereads the run until the seed it was read with is the one its record asks for. If an
    // earlier run holds array A and this one uses it, the first reading without a seed lists A,
    // the second is seeded with A, and the comparison then agrees. The record at hand counts as
    // the first reading, so kSeedReadings of 4 allows three more.
    for (int reading = 1;; ++reading) {
      RunSeed seed = join.SeedFor(*record);
      if (seed == record->seed) break;
      if (reading == kSeedReadings) return std::nullopt;
      record = Read(text, std::move(seed));
    }
    // Runs have to be joined in text order, as the next run's seed rests on the ones before it.
    if (!join.Add(*record)) return std::nullopt;
    first += run.lines;
  }
  if (!join.StorageFits()) return std::nullopt;
  return join.Variables(names_);
}

}  // namespace zepbc::assist
