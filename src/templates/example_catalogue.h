#pragma once

// The example programs shipped with the tools (examples/*.bas, installed under
// share/zepbc/examples), grouped as the IDE's File > Examples menu lists them, with the
// targets each one is written for. A test checks that every file has a row and every row a file.

#include <string>
#include <string_view>

#include "settings/project_settings.h"

namespace zepbc::templates {

// Which terminal models an example or template is written for.
enum TargetMask : unsigned {
  kForAlder = 1u << 0,
  kForBirch = 1u << 1,
  kForCedar = 1u << 2,
  kForEveryTarget = kForAlder | kForBirch | kForCedar,
};

struct ExampleProgram {
  std::string_view group;  // the submenu it is listed in
  std::string_view file;   // its file name in the examples folder
  std::string_view title;
  unsigned targets;        // TargetMask bits
};

inline constexpr ExampleProgram kExamplePrograms[] = {
    {"Language", "counting_loops.bas", "Counting Loops", kForEveryTarget},
    {"Language", "grading.bas", "IF Blocks: Grading", kForEveryTarget},
    {"Language", "subroutines.bas", "Subroutines and Labels", kForEveryTarget},
    {"Language", "arrays.bas", "Arrays", kForEveryTarget},
    {"Screen and Keypad", "scan_entry.bas", "Data-Entry Screen", kForEveryTarget},
    {"Terminal Jobs", "terminal_inventory.bas", "Inventory Count", kForEveryTarget},
};

// Whether a mask includes `target`.
bool IsWrittenFor(unsigned targets, settings::TargetTerminal target);
// "Alder, Birch, Cedar" or "every target".
std::string TargetsText(unsigned targets);

}  // namespace zepbc::templates
