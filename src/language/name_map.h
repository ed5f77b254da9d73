#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/name_hash.h"

namespace zepbc::language {

// Names to numbers for the symbol tables: the lexer looks up every name it reads, so this is
// an open-addressed table on a short string hash, looked up by std::string_view without
// building a string. Names are kept in insertion order; the slots only index them.
class NameMap {
 public:
  std::optional<std::int32_t> Find(HashedName name) const {
    if (slots_.empty()) return std::nullopt;
    const std::uint32_t hash = name.hash;
    for (std::size_t at = hash & Mask();; at = (at + 1) & Mask()) {
      const Slot& slot = slots_[at];
      if (slot.entry == kEmpty) return std::nullopt;
      const Entry& entry = entries_[slot.entry];
      if (slot.hash == hash && entry.name == name.text) return entry.value;
    }
  }

  // Adds `name` with `value`; a name already present keeps its first value.
  void Insert(HashedName name, std::int32_t value) {
    if (Find(name)) return;
    // At most half full, so that a miss ends after a probe or two.
    if (2 * (entries_.size() + 1) > slots_.size()) Grow();
    entries_.push_back({std::string(name.text), value});
    Place(name.hash, static_cast<std::uint32_t>(entries_.size() - 1));
  }

  std::size_t size() const { return entries_.size(); }
  void clear() {
    entries_.clear();
    slots_.clear();
  }

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  static constexpr std::size_t kFirstSlots = 64;

  struct Entry {
    std::string name;
    std::int32_t value;
  };
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t entry = kEmpty;
  };

  std::size_t Mask() const { return slots_.size() - 1; }

  void Place(std::uint32_t hash, std::uint32_t entry) {
    std::size_t at = hash & Mask();
    while (slots_[at].entry != kEmpty) at = (at + 1) & Mask();
    slots_[at] = {hash, entry};
  }

  void Grow() {
    slots_.assign(slots_.empty() ? kFirstSlots : 2 * slots_.size(), Slot{});
    for (std::uint32_t i = 0; i < entries_.size(); ++i) Place(NameHash(entries_[i].name), i);
  }

  std::vector<Entry> entries_;
  std::vector<Slot> slots_;  // a power of two in size
};

}  // namespace zepbc::language
