#pragma once

// The `launch` request: its arguments, and the program, settings and input they name, loaded
// as `zepbc run` loads them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/status.h"
#include "debugger/debug_program.h"
#include "simulator/machine.h"

namespace zepbc::dap {

using Json = nlohmann::json;

struct LaunchArguments {
  std::filesystem::path program;  // .bas or .zep
  std::optional<language::TargetTerminal> target;
  std::optional<std::filesystem::path> input;
  std::optional<std::filesystem::path> folder;
  std::uint64_t maxSteps = 0;  // set from the default when not given
  bool stopOnEntry = false;
  bool noDebug = false;
};

// The arguments, or what is wrong with them ("program: ..." naming the argument).
base::Result<LaunchArguments> LaunchArgumentsFrom(const Json& arguments);

// Everything a session starts from. The setup has no clock: the debugger keeps its own.
struct LaunchedProgram {
  debugger::DebugProgram program;
  simulator::MachineSetup setup;
  std::string input;  // the input file's text, read whole as `zepbc run --input` reads it
};

// A failure to launch: the message, and for compile errors the listing for the console.
struct LaunchFailure {
  std::string message;
  bool compileErrors = false;
};
base::Result<LaunchedProgram, LaunchFailure> LoadLaunch(const LaunchArguments& arguments);

}  // namespace zepbc::dap
