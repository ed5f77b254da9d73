// The variables completion offers, joined from runs of lines read alone, on arbitrary bytes
// taken as the editor's buffer: where the join answers, it is what one pass over the whole
// buffer stores. The first byte picks the run length and a word blanked out on one line.

#include <cstddef>
#include <cstdint>
#include <string>

#include "assist/variable_index.h"
#include "require.h"

namespace {

using zepbc::assist::BlankedWord;
using zepbc::assist::Document;
using zepbc::assist::VariableIndex;
using zepbc::fuzzing::Require;

constexpr zepbc::language::TargetTerminal kTargets[] = {zepbc::language::TargetTerminal::kAlder,
                                                        zepbc::language::TargetTerminal::kBirch,
                                                        zepbc::language::TargetTerminal::kCedar};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const Document document{text, kTargets[choice % 3]};
  const zepbc::assist::detail::DocumentLines lines(document);
  const auto lineCount = static_cast<std::int32_t>(lines.Count());
  const VariableIndex index(document.target, lineCount, 1 + (choice >> 2) % 8);
  BlankedWord blank;
  if (choice & 0x80) {
    blank.line = static_cast<std::int32_t>(size % static_cast<std::size_t>(lineCount));
    const auto length = static_cast<std::int32_t>(lines[static_cast<std::size_t>(blank.line)].size());
    blank.from = length / 3;
    blank.to = length - length / 3;
  }
  const auto joined = index.Variables(document, lines, blank);
  if (joined) Require(*joined == zepbc::assist::VariablesOfWholeText(document, lines, blank));
  return 0;
}
