/*
 * Turns the arguments of a launch request into everything a debug session starts from, in two
 * stages. LaunchArgumentsFrom checks the JSON and fills a LaunchArguments without opening the
 * files it names. LoadLaunch takes that result, reads the program, its settings and the input, and
 * compiles the source or reads the object program. Each stage stops at the first problem, so the
 * caller gets either a complete result or one message.
 */
#include "dap/launch.h"

#include <cctype>

#include "base/file_io.h"
#include "base/printable_text.h"
#include "compiler/work_files.h"
#include "settings/program_files.h"
#include "settings/settings_file.h"
#include "simulator/files.h"
#include "simulator/run_defaults.h"

namespace zepbc::dap {

namespace {

// The input file is read whole; as large as a program may be.
constexpr base::InputLimit kInputFileLimit{64 * 1024 * 1024, base::InputLimit::Beyond::kRefuse, 0};

// Puts the argument's name in front, as in "input: not a path". Callers take .failure() out of the
// Status because their own Result types differ.
base::Status Mistyped(std::string_view name, std::string_view expected) {
  return base::Failure{std::string(name) + ": " + std::string(expected)};
}

// An optional path argument; empty strings count as absent.
base::Result<std::optional<std::filesystem::path>> PathArgument(const Json& arguments, std::string_view name) {
  const auto found = arguments.find(name);
  // A JSON null counts as a missing key too; any other value that is not a string is refused.
  if (found == arguments.end() || found->is_null()) return std::optional<std::filesystem::path>();
  if (!found->is_string()) return Mistyped(name, "not a path").failure();
  if (found->get<std::string>().empty()) return std::optional<std::filesystem::path>();
  return std::optional<std::filesystem::path>(found->get<std::string>());
}

// Absent or null gives false, so a flag left out is off. The string "true" or the number 1 is
// refused, not converted.
base::Result<bool> BoolArgument(const Json& arguments, std::string_view name) {
  const auto found = arguments.find(name);
  if (found == arguments.end() || found->is_null()) return false;
  if (!found->is_boolean()) return Mistyped(name, "not true or false").failure();
  return found->get<bool>();
}

// Goes by the extension alone, in any case: PROG.ZEP is an object program, and every other name,
// even one without an extension, is taken as source.
bool IsObjectProgramName(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  // std::tolower is undefined for negative values, which a plain char can hold for bytes above
  // 127; hence the cast to unsigned char.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".zep";
}

}  // namespace

base::Result<LaunchArguments> LaunchArgumentsFrom(const Json& arguments) {
  // find() on a non-object returns end(), so without this check an array would be reported as a
  // missing program.
  if (!arguments.is_object()) return base::Failure{"launch: the arguments are not an object"};
  LaunchArguments launch;
  const base::Result<std::optional<std::filesystem::path>> program = PathArgument(arguments, "program");
  if (!program.ok()) return program.failure();
  // PathArgument lets an absent path through, so the one required argument is enforced here; null
  // and "" fail the same way.
  if (!*program) return base::Failure{"program: the program to debug is missing"};
  launch.program = **program;
  if (const auto target = arguments.find("target"); target != arguments.end() && !target->is_null()) {
    // A target that is not a string takes the same path as an unknown name. An absent one leaves
    // launch.target empty, which LoadLaunch resolves later.
    const language::TerminalModel* model =
        target->is_string() ? language::FindTerminalModelByOption(target->get<std::string>()) : nullptr;
    if (model == nullptr) return base::Failure{"target: not alder, birch or cedar"};
    launch.target = model->code;
  }
  for (const auto& [name, into] : {std::pair{"input", &launch.input}, std::pair{"folder", &launch.folder}}) {
    base::Result<std::optional<std::filesystem::path>> path = PathArgument(arguments, name);
    if (!path.ok()) return path.failure();
    *into = *path;
  }
  launch.maxSteps = simulator::kDefaultMaxSteps;
  if (const auto steps = arguments.find("maxSteps"); steps != arguments.end() && !steps->is_null()) {
    // Parsed JSON stores integers from 0 up as unsigned, so -5, 2.5 and "100" fail the first test
    // and 0 the second. A Json built in code from a signed int fails too, even when it is
    // positive.
    if (!steps->is_number_unsigned() || steps->get<std::uint64_t>() == 0) return base::Failure{"maxSteps: not a number above 0"};
    launch.maxSteps = steps->get<std::uint64_t>();
  }
  for (const auto& [name, into] : {std::pair{"stopOnEntry", &launch.stopOnEntry}, std::pair{"noDebug", &launch.noDebug}}) {
    const base::Result<bool> flag = BoolArgument(arguments, name);
    if (!flag.ok()) return flag.failure();
    *into = *flag;
  }
  return launch;
}

base::Result<LaunchedProgram, LaunchFailure> LoadLaunch(const LaunchArguments& arguments) {
  const settings::OpenCheck check = settings::CheckOpen(arguments.program, compiler::kProgramFileInput);
  if (check.outcome == settings::OpenCheck::Outcome::kFailed) {
    const std::string reason = check.reason.empty() ? check.message : check.reason;
    return LaunchFailure{"cannot read " + base::PrintablePath(arguments.program) + ": " + reason};
  }
  settings::ProjectSettings programSettings;
  settings::ApplyTargetChoice(programSettings, language::kDefaultTargetTerminal);
  // The settings start from the default terminal, and the open check is laid over them only when
  // it is kReady; any other outcome that gets this far goes on with the defaults.
  if (check.outcome == settings::OpenCheck::Outcome::kReady) settings::ApplyOpen(check, programSettings);
  language::TargetTerminal target = language::kDefaultTargetTerminal;
  // The request's target wins, then the one read for the program file, then the default. With a
  // target in the request, ReadProgramTarget is not called and cannot fail the launch.
  if (arguments.target) {
    target = *arguments.target;
  } else {
    const base::Result<std::optional<language::TargetTerminal>> fromFile = settings::ReadProgramTarget(arguments.program);
    if (!fromFile.ok()) return LaunchFailure{fromFile.message()};
    target = fromFile->value_or(language::kDefaultTargetTerminal);
  }
  // The folder and the input are checked before the compile, so a wrong path is reported even when
  // the program has errors as well.
  if (arguments.folder && !std::filesystem::is_directory(*arguments.folder)) {
    return LaunchFailure{"no folder " + base::PrintablePath(*arguments.folder)};
  }
  LaunchedProgram launched;
  if (arguments.input) {
    base::Result<base::FileBytes> input = base::ReadFileBytes(*arguments.input, kInputFileLimit);
    if (!input.ok()) return LaunchFailure{"cannot read " + base::PrintablePath(*arguments.input) + ": " + input.message()};
    launched.input.assign(input->bytes.begin(), input->bytes.end());
  }
  // Both branches work on the bytes the open check already holds.
  auto program = IsObjectProgramName(arguments.program) ? debugger::ObjectProgramForDebug(check.text, target)
                                                        : debugger::CompileForDebug(check.text, target);
  if (!program.ok()) {
    // The flag follows the kind of file, not the outcome: a limits report sets it too. Compile
    // messages go out as they are, while an object program's message gets the file name in front.
    const bool compileErrors = !IsObjectProgramName(arguments.program);
    return LaunchFailure{compileErrors ? program.failure().message
                                       : base::PrintablePath(arguments.program) + ": " + program.failure().message,
                         compileErrors};
  }
  launched.program = std::move(program).value();
  launched.setup.screen = simulator::ScreenOf(target);
  launched.setup.files = simulator::LayoutsFromSettings(programSettings);
  launched.setup.folder = arguments.folder;
  return launched;
}

}  // namespace zepbc::dap
