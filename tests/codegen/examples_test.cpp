// Every example program compiles, and its object program holds together: the reader decodes
// it, every jump names a parsing line the program has, every line start is an element
// boundary, and the code ends with the STOP call.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "common/test_input.h"
#include "codegen/elements.h"
#include "codegen/object_reader.h"
#include "codegen/support/compile_source.h"
#include "compiler/work_files.h"

namespace zepbc::codegen {
namespace {

std::vector<std::filesystem::path> ExamplePrograms() {
  std::vector<std::filesystem::path> programs;
  for (const auto& entry : std::filesystem::directory_iterator(ZEPBC_EXAMPLES_DIR)) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    if (extension == ".bas") programs.push_back(entry.path());
  }
  std::sort(programs.begin(), programs.end());
  return programs;
}

void CheckObjectProgram(const testing::CompiledSource& compiled) {
  EXPECT_EQ(compiled.listing, "");
  ASSERT_TRUE(compiled.program.has_value());
  const ObjectProgram& program = *compiled.program;
  EXPECT_EQ(FindStructureFaults(program), std::vector<std::string>{});
  ASSERT_FALSE(program.elements.empty());
  const DecodedElement& last = program.elements.back();
  EXPECT_EQ(last.kind, ElementKind::kBuiltinCall);
  EXPECT_EQ(last.operand, 242u);
  // Every parsing line but the last is closed by a line end on a real source line, except
  // the condition lines of single-line IFs, whose next line then has no start.
  for (int line = 1; line < program.lastParsingLine; ++line) {
    const bool closed = program.sourceLines[static_cast<std::size_t>(line)] != 0;
    const bool nextStarted = program.lineStarts[static_cast<std::size_t>(line) + 1] != 0;
    EXPECT_EQ(closed, nextStarted) << "parsing line " << line;
  }
}

TEST(ExamplesTest, EveryExampleCompilesToAConsistentObjectProgram) {
  const std::vector<std::filesystem::path> programs = ExamplePrograms();
  ASSERT_FALSE(programs.empty());
  for (const std::filesystem::path& path : programs) {
    SCOPED_TRACE(path.filename().string());
    const base::Result<base::FileBytes> text = base::ReadFileBytes(path, zepbc::testing::kAnyTestInput);
    ASSERT_TRUE(text.ok());
    const std::vector<std::uint8_t> workCopy = compiler::MakeWorkCopy(text->bytes);
    for (const language::TerminalModel& model : language::kTerminalModels) {
      const language::TargetTerminal target = model.code;
      SCOPED_TRACE(model.name);
      CheckObjectProgram(testing::CompileWorkCopy(
          std::string_view(reinterpret_cast<const char*>(workCopy.data()), workCopy.size()), target));
    }
  }
}

}  // namespace
}  // namespace zepbc::codegen
