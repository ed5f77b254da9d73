#pragma once

// Tests read back the files the tools wrote, whatever their size.

#include "base/file_io.h"

namespace zepbc::testing {

inline constexpr base::InputLimit kAnyTestInput{std::uint64_t{1} << 32, base::InputLimit::Beyond::kRefuse};

}  // namespace zepbc::testing
