#pragma once

#include <array>
#include <cstdint>

#include "language/program_limits.h"
#include "language/token_codes.h"

namespace zepbc::language {

// One token the parser accepted as part of a statement's arguments, waiting for the
// emitter to turn the statement's items into postfix code.
struct PendingItem {
  TokenCode code = 0;      // the accepted token
  std::int32_t value = 0;  // its token value
  TokenCode owner = 0;     // statement or function whose argument it is; never 0 in the list
  std::int32_t depth = 0;  // nesting depth when it was recorded
  std::int32_t link = 0;   // 0 when recorded; the emitter attaches parked nested code here
};

// The items of the current source line. Records are numbered from 1; record 0 is an
// all-zero sentinel the emitter reads as "statement level" (depth 0).
class PendingItemList {
 public:
  // The emitter's work, output and deferred lists hold as many.
  static constexpr int kCapacity = kStatementItemLimit;

  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  bool Full() const { return count_ >= kCapacity; }

  // Appends a record; false (and nothing stored) when the list is full.
  bool Append(const PendingItem& item) {
    if (Full()) return false;
    records_[static_cast<std::size_t>(++count_)] = item;
    return true;
  }

  // Record `index`, 0..Count(); 0 is the sentinel.
  const PendingItem& At(int index) const { return records_[static_cast<std::size_t>(index)]; }
  PendingItem& At(int index) { return records_[static_cast<std::size_t>(index)]; }
  const PendingItem& Last() const { return At(count_); }

  // Drops records from the end so that `count` remain (the emitter takes flushed runs
  // off the end this way). Records past the count are never read, so they are not cleared.
  void Truncate(int count) {
    if (count < count_) count_ = count > 0 ? count : 0;
  }
  void Clear() { Truncate(0); }

 private:
  std::array<PendingItem, kCapacity + 1> records_{};
  int count_ = 0;
};

}  // namespace zepbc::language
