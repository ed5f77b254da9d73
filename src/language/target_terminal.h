#pragma once

#include <cstdint>

namespace zepbc::language {

// The terminal model a program is compiled for, by its model code (the code the settings
// files store). The compiler depends on it only for a few keywords and call forms.
enum class TargetTerminal : std::uint8_t {
  kAlder = 4,
  kBirch = 7,
  kCedar = 9,
};

inline constexpr TargetTerminal kDefaultTargetTerminal = TargetTerminal::kBirch;

}  // namespace zepbc::language
