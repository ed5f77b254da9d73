#pragma once

#include <concepts>
#include <cstdint>
#include <string_view>

namespace zepbc::language {

// The keyword table and the symbol tables hash upper-case names the same way (FNV-1a: names
// are short), so that the lexer hashes each word once, while it upper-cases it, for both.
inline constexpr std::uint32_t kNameHashSeed = 2166136261u;

constexpr std::uint32_t NameHashStep(std::uint32_t hash, std::uint8_t byte) { return (hash ^ byte) * 16777619u; }

constexpr std::uint32_t NameHash(std::string_view name) {
  std::uint32_t hash = kNameHashSeed;
  for (const char c : name) hash = NameHashStep(hash, static_cast<std::uint8_t>(c));
  return hash;
}

// A name with its NameHash, computed once.
struct HashedName {
  // Anything that is a string converts, so that callers without a hash pass names as before.
  template <typename Text>
    requires std::convertible_to<const Text&, std::string_view>
  constexpr HashedName(const Text& name)  // NOLINT(google-explicit-constructor)
      : text(name), hash(NameHash(text)) {}
  constexpr HashedName(std::string_view name, std::uint32_t nameHash) : text(name), hash(nameHash) {}

  std::string_view text;
  std::uint32_t hash;
};

}  // namespace zepbc::language
