#include "cli/dump_command.h"

#include <ostream>
#include <string>

#include "base/file_io.h"
#include "base/printable_text.h"
#include "codegen/object_listing.h"
#include "codegen/object_reader.h"

namespace zepbc::cli {

namespace {

constexpr std::string_view kUsage = "Usage: zepbc dump FILE.zep\n";

}  // namespace

int RunDump(CommandArgs args, CommandIo& io) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    io.out << kUsage;
    return kExitOk;
  }
  if (args.size() != 1 || args[0].empty() || args[0].front() == '-') {
    io.err << kUsage;
    return kExitUsage;
  }
  const std::filesystem::path path(args[0]);
  const std::string shown = base::PrintablePath(path);
  const base::ReadResult file = base::ReadFileBytes(path, codegen::kObjectProgramInput);
  if (!file.ok()) {
    io.err << "zepbc dump: can't read " << shown << ": " << file.error->reason << '\n';
    return kExitUsage;
  }
  const codegen::ObjectReadResult read = codegen::ReadObjectProgram(file.bytes);
  if (!read.ok()) {
    io.err << "zepbc dump: " << shown << " is not a valid object program: " << read.error->what << '\n';
    return kExitUsage;
  }
  io.out << codegen::FormatObjectProgram(*read.program);
  const std::vector<std::string> faults = codegen::FindStructureFaults(*read.program);
  for (const std::string& fault : faults) io.err << "zepbc dump: " << shown << ": " << fault << '\n';
  return faults.empty() ? kExitOk : kExitProgramErrors;
}

}  // namespace zepbc::cli
