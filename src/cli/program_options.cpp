#include "cli/program_options.h"

#include <array>
#include <string_view>

#include "base/file_io.h"
#include "base/printable_text.h"
#include "compiler/work_files.h"
#include "settings/settings_file.h"

namespace zepbc::cli {

namespace {

struct TargetName {
  std::string_view name;
  language::TargetTerminal target;
};

constexpr std::array<TargetName, 3> kTargetNames = {{
    {"alder", language::TargetTerminal::kAlder},
    {"birch", language::TargetTerminal::kBirch},
    {"cedar", language::TargetTerminal::kCedar},
}};

std::optional<language::TargetTerminal> TargetByName(std::string_view name) {
  for (const TargetName& entry : kTargetNames) {
    if (entry.name == name) return entry.target;
  }
  return std::nullopt;
}

// The one place where a program's settings file decides its target.
std::optional<language::TargetTerminal> TargetFromSettingsFile(const std::filesystem::path& program,
                                                               std::string& error) {
  const settings::ProgramTarget found = settings::ReadProgramTarget(program);
  if (found.error) {
    error = *found.error;
    return std::nullopt;
  }
  if (!found.target) return language::kDefaultTargetTerminal;
  return static_cast<language::TargetTerminal>(*found.target);
}

}  // namespace

std::optional<ProgramOptions> ParseProgramOptions(CommandArgs args, std::string& error) {
  ProgramOptions options;
  bool haveFile = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--raw") {
      options.raw = true;
    } else if (arg == "--target" || arg.starts_with("--target=")) {
      std::string_view name;
      if (arg == "--target") {
        if (i + 1 >= args.size()) {
          error = "--target needs a model: alder, birch or cedar";
          return std::nullopt;
        }
        name = args[++i];
      } else {
        name = arg.substr(std::string_view("--target=").size());
      }
      options.target = TargetByName(name);
      if (!options.target) {
        error = "unknown target '" + std::string(name) + "' (alder, birch or cedar)";
        return std::nullopt;
      }
    } else if (arg.starts_with("--")) {
      error = "unknown option '" + std::string(arg) + "'";
      return std::nullopt;
    } else if (haveFile) {
      error = "only one program file may be given";
      return std::nullopt;
    } else {
      options.file = std::filesystem::path(std::string(arg));
      haveFile = true;
    }
  }
  if (!haveFile) {
    error = "no program file given";
    return std::nullopt;
  }
  return options;
}

std::optional<language::TargetTerminal> ResolveTarget(const ProgramOptions& options, std::string& error) {
  if (options.target) return options.target;
  return TargetFromSettingsFile(options.file, error);
}

std::optional<std::vector<std::uint8_t>> LoadWorkCopy(const ProgramOptions& options, std::string& error) {
  base::ReadResult read = base::ReadFileBytes(options.file, kProgramFileInput);
  if (!read.ok()) {
    error = "cannot read " + base::PrintablePath(options.file) + ": " + read.error->reason;
    return std::nullopt;
  }
  if (options.raw) return std::move(read.bytes);
  return compiler::MakeWorkCopy(std::move(read.bytes));
}

}  // namespace zepbc::cli
