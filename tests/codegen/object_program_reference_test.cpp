// The object programs of the examples and of a corpus that calls every built-in, for every
// target the program compiles on, are byte for byte the stored reference files. Those files
// were written once by `zepbc compile`; a change that moves any byte of any object program
// shows here with the first differing offset. Only a change that means to alter the bytes
// may regenerate them (see data/object_programs/README.md).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/test_input.h"
#include "base/file_io.h"
#include "common/test_input.h"
#include "codegen/support/compile_source.h"
#include "compiler/work_files.h"

namespace zepbc::codegen {
namespace {

using language::TargetTerminal;
namespace fs = std::filesystem;

struct ReferenceTarget {
  TargetTerminal target;
  std::string_view name;  // as in the reference file names and `zepbc --target`
};
constexpr ReferenceTarget kAlder{TargetTerminal::kAlder, "alder"};
constexpr ReferenceTarget kBirch{TargetTerminal::kBirch, "birch"};
constexpr ReferenceTarget kCedar{TargetTerminal::kCedar, "cedar"};

// The corpus beside the examples, and the targets each program compiles on.
struct CorpusProgram {
  std::string_view file;
  std::vector<ReferenceTarget> targets;
};
const CorpusProgram kCorpus[] = {
    {"control_flow.bas", {kAlder, kBirch, kCedar}},
    {"builtins_every_target.bas", {kAlder, kBirch, kCedar}},
    {"builtins_alder_birch.bas", {kAlder, kBirch}},
    {"builtins_cedar.bas", {kCedar}},
};

const fs::path kCorpusDir = fs::path(ZEPBC_TEST_DATA_DIR) / "object_programs";

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  const base::Result<base::FileBytes> read = base::ReadFileBytes(path, zepbc::testing::kAnyTestInput);
  EXPECT_TRUE(read.ok()) << path;
  return read->bytes;
}

std::vector<fs::path> Examples() {
  std::vector<fs::path> programs;
  for (const auto& entry : fs::directory_iterator(ZEPBC_EXAMPLES_DIR)) {
    if (entry.path().extension() == ".bas") programs.push_back(entry.path());
  }
  std::sort(programs.begin(), programs.end());
  return programs;
}

// Compiles `program` as `zepbc compile` does (the editor's work copy) and compares.
void ExpectReferenceBytes(const fs::path& program, const ReferenceTarget& target) {
  SCOPED_TRACE(program.filename().string() + " for " + std::string(target.name));
  const std::vector<std::uint8_t> workCopy = compiler::MakeWorkCopy(ReadBytes(program));
  const testing::CompiledSource compiled = testing::CompileWorkCopy(
      std::string_view(reinterpret_cast<const char*>(workCopy.data()), workCopy.size()), target.target);
  ASSERT_EQ(compiled.listing, "");
  ASSERT_TRUE(compiled.file.has_value());
  const fs::path reference =
      kCorpusDir / "reference" / (program.stem().string() + "." + std::string(target.name) + ".zep");
  const std::vector<std::uint8_t> expected = ReadBytes(reference);
  const std::vector<std::uint8_t>& actual = *compiled.file;
  const auto [differs, _] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  EXPECT_TRUE(actual == expected) << "sizes " << actual.size() << " and " << expected.size()
                                  << ", first difference at offset " << (differs - actual.begin());
}

TEST(ObjectProgramReference, EveryExampleOnEveryTargetKeepsItsBytes) {
  const std::vector<fs::path> examples = Examples();
  ASSERT_FALSE(examples.empty());
  for (const fs::path& example : examples) {
    for (const ReferenceTarget& target : {kAlder, kBirch, kCedar}) ExpectReferenceBytes(example, target);
  }
}

TEST(ObjectProgramReference, EveryCorpusProgramKeepsItsBytes) {
  for (const CorpusProgram& program : kCorpus) {
    for (const ReferenceTarget& target : program.targets) ExpectReferenceBytes(kCorpusDir / program.file, target);
  }
}

}  // namespace
}  // namespace zepbc::codegen
