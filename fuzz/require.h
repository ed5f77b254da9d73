#pragma once

#include <cstdlib>

namespace zepbc::fuzzing {

// A property every input must keep; a broken one aborts, which libFuzzer reports as a
// finding with the input that broke it.
inline void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace zepbc::fuzzing
