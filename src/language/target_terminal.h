#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zepbc::language {

// The terminal model a program is compiled for, by its model code (the code the settings
// files store). The compiler depends on it only for a few keywords and call forms.
enum class TargetTerminal : std::uint8_t {
  kAlder = 4,
  kBirch = 7,
  kCedar = 9,
};

inline constexpr TargetTerminal kDefaultTargetTerminal = TargetTerminal::kBirch;

// The names a user types for a model (`--target`, an editor's initialization options).
struct TargetTerminalName {
  std::string_view name;
  TargetTerminal target;
};

inline constexpr std::array<TargetTerminalName, 3> kTargetTerminalNames = {{
    {"alder", TargetTerminal::kAlder},
    {"birch", TargetTerminal::kBirch},
    {"cedar", TargetTerminal::kCedar},
}};

constexpr std::optional<TargetTerminal> TargetTerminalByName(std::string_view name) {
  for (const TargetTerminalName& entry : kTargetTerminalNames) {
    if (entry.name == name) return entry.target;
  }
  return std::nullopt;
}

}  // namespace zepbc::language
