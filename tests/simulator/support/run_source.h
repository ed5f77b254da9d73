#pragma once

// Compiles a program's text (as the editor streams it) and runs it in the simulator with a
// virtual clock, so execution tests read as program -> transcript.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "language/target_terminal.h"
#include "simulator/compile_for_run.h"
#include "simulator/machine.h"

namespace zepbc::simulator::testing {

// A fixed local time: 2026-12-18 (a Friday) 09:30:00.
inline constexpr std::int64_t kStartSeconds = 1797586200;

struct SourceRun {
  ProgramToRun compiled;
  std::unique_ptr<VirtualClock> clock;
  std::unique_ptr<Machine> machine;  // none when the program did not build
  RunStatus status = RunStatus::kReady;

  // The transcript with PRINT's CR LF as "\n".
  std::string Transcript() const;
  // "Overflow at line 3" after a runtime error, else "".
  std::string Error() const;
};

struct RunSetup {
  std::string input;  // lines as `zepbc run` reads them
  std::uint64_t maxSteps = 100'000;
  language::TargetTerminal target = language::TargetTerminal::kBirch;
  FileLayouts files;
  std::optional<std::filesystem::path> folder;
};

// `source` lines are joined with CR LF, and one CR LF ends the text.
SourceRun RunSource(std::string_view source, const RunSetup& setup = {});

}  // namespace zepbc::simulator::testing
