#include "cli/dump_command.h"

#include <string>

#include "base/file_io.h"
#include "base/printable_text.h"
#include "codegen/object_listing.h"
#include "codegen/object_reader.h"

namespace zepbc::cli {

namespace {

constexpr base::ExitCodeRow kExitCodes[] = {
    {kExitOk, "the listing on stdout"},
    {kExitProgramErrors, "listed, but a jump or a line start is wrong: each fault on stderr"},
    {kExitUsage, "usage errors, or a file that cannot be read or is no object program"},
};

}  // namespace

const base::CommandSyntax kDumpCommand{
    .name = "dump",
    .summary = "list an object program: header, line tables, code",
    .description =
        "Lists an object program for people: the slot counts, the block counts and sizes, the line\n"
        "tables and every element of every parsing line with its code offset, bytes and meaning.",
    .options = {},
    .operand = "FILE.zep",
    .exitCodes = kExitCodes,
};

int RunDump(const base::ParsedArguments& args, CommandIo& io) {
  const std::filesystem::path path(std::string(args.operands().front()));
  const std::string shown = base::PrintablePath(path);
  const base::Result<base::FileBytes> file = base::ReadFileBytes(path, codegen::kObjectProgramInput);
  if (!file.ok()) {
    io.err << "zepbc dump: can't read " << shown << ": " << file.message() << '\n';
    return kExitUsage;
  }
  const base::Result<codegen::ObjectProgram> read = codegen::ReadObjectProgram(file->bytes);
  if (!read.ok()) {
    io.err << "zepbc dump: " << shown << " is not a valid object program: " << read.message() << '\n';
    return kExitUsage;
  }
  io.out << codegen::FormatObjectProgram(*read);
  const std::vector<std::string> faults = codegen::FindStructureFaults(*read);
  for (const std::string& fault : faults) io.err << "zepbc dump: " << shown << ": " << fault << '\n';
  return faults.empty() ? kExitOk : kExitProgramErrors;
}

}  // namespace zepbc::cli
