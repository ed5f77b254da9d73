#pragma once

// The variables pass 1 stores for a buffer, kept between edits so that completion after a
// keystroke does not read the whole buffer again. The buffer is cut into runs of lines; pass
// 1 reads each run alone, given those names of the text before it that change how the run is
// read (its arrays, a name the run declares with DIM after the text before used it, labels
// and line numbers defined again), and the runs' tables joined in order are the buffer's.
// Where the join cannot be trusted to give what one pass over the buffer gives, there is no
// answer and the caller reads the buffer whole.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "assist/language_service.h"
#include "assist/line_context.h"
#include "language/symbol_tables.h"
#include "language/target_terminal.h"

namespace zepbc::assist {

// A variable pass 1 stores (completion offers no other).
struct StoredVariable {
  language::VariableType type = language::VariableType::kInteger;
  std::string name;  // upper case, without its type character
  bool isArray = false;
  friend bool operator==(const StoredVariable&, const StoredVariable&) = default;
};

// The bytes of line `line` from column `from` to `to` read as blanks: the word being typed,
// which must not count as a variable of its own.
struct BlankedWord {
  std::int32_t line = 0;
  std::int32_t from = 0;
  std::int32_t to = 0;
  friend bool operator==(const BlankedWord&, const BlankedWord&) = default;
};

// What one pass 1 over the whole buffer stores, by type, each type in order of first use.
std::vector<StoredVariable> VariablesOfWholeText(const Document& document, const detail::DocumentLines& lines,
                                                 BlankedWord blank);

namespace detail {

using NameId = std::uint32_t;

// A name of the text before a run that the run is read with.
struct SeedVariable {
  language::VariableType type = language::VariableType::kInteger;
  NameId name = 0;
  std::int32_t dims = 0;  // 0 for a scalar
  friend auto operator<=>(const SeedVariable&, const SeedVariable&) = default;
};

// Each list sorted.
struct RunSeed {
  std::vector<SeedVariable> variables;
  std::vector<NameId> labels;
  std::vector<std::int32_t> lineNumbers;
  friend bool operator==(const RunSeed&, const RunSeed&) = default;
};

struct RunVariable {
  language::VariableType type = language::VariableType::kInteger;
  NameId name = 0;
  std::int32_t dims = 0;
  std::int64_t slots = 1;  // storage slots: 1, or an array's element count
};

// What pass 1 found reading one run with `seed`.
struct RunRecord {
  RunSeed seed;
  std::vector<RunVariable> variables;     // the names it added, each type in table order
  std::vector<NameId> labels;             // the named labels it defined
  std::vector<std::int32_t> lineNumbers;  // the numbers it labelled lines with
  std::int32_t ifsOpenAtEnd = 0;          // IF statements it left open
  std::int32_t unmatchedEndIfs = 0;       // END IF statements with no IF of its own
  std::int32_t deepestIf = 0;             // the most IF statements it had open at once
  // False where the run alone may read differently: a table beyond what it stores, a byte
  // 0xFF (which may end the program), or a statement after ELSE IF … THEN (read only when an
  // IF of the text before is open).
  bool trusted = true;
};

// A name's first spelling in a run: the line of the run it is on.
struct RunSpelling {
  NameId name = 0;
  std::int32_t line = 0;
};

struct Run {
  std::int32_t lines = 0;
  // Made when first asked for, for the run as it stands.
  std::optional<RunRecord> record;
  std::optional<std::vector<RunSpelling>> spellings;  // by name
};

}  // namespace detail

class VariableIndex {
 public:
  static constexpr std::int32_t kRunLines = 128;

  // A buffer of `lineCount` lines, cut into runs of `runLines` lines.
  explicit VariableIndex(language::TargetTerminal target, std::int32_t lineCount = 0,
                         std::int32_t runLines = kRunLines);

  // Lines [first, first + oldCount) were replaced by `newCount` lines; only the runs that held
  // them are read again.
  void Replace(std::int32_t first, std::int32_t oldCount, std::int32_t newCount);

  // The variables pass 1 stores for `document` (the buffer this index is of) with `blank`
  // applied, as VariablesOfWholeText gives them; nothing when the runs cannot tell.
  std::optional<std::vector<StoredVariable>> Variables(const Document& document, const detail::DocumentLines& lines,
                                                       BlankedWord blank) const;

  // The line on or after `from` where the variable `name` (upper case, with its type
  // character) is first written, and how; the runs before `from`'s are not read, those after
  // it only once until they change.
  struct Spelling {
    std::int32_t line = 0;
    std::string written;
  };
  std::optional<Spelling> FirstSpelling(const detail::DocumentLines& lines, const std::string& name,
                                        std::int32_t from) const;

  std::int32_t LineCount() const { return lineCount_; }
  std::size_t RunCount() const { return runs_.size(); }

 private:
  class Join;

  detail::RunRecord Read(std::string_view text, detail::RunSeed seed) const;
  detail::NameId IdOf(std::string_view name) const;
  std::vector<detail::RunSpelling> SpellingsOf(const detail::DocumentLines& lines, std::int32_t first,
                                               std::int32_t count) const;
  void Split(std::size_t run);

  language::TargetTerminal target_;
  std::int32_t runLines_;
  std::int32_t lineCount_ = 0;
  mutable std::vector<detail::Run> runs_;
  // Every name read so far, numbered: the runs' records and the join compare numbers.
  mutable std::unordered_map<std::string, detail::NameId> ids_;
  mutable std::vector<std::string> names_;
};

}  // namespace zepbc::assist
