#pragma once

// Writing to an open file descriptor (standard output, a pipe) until every byte is out.

#include <string_view>

namespace zepbc::base {

// Writes all of `bytes` to `fd`, again after a signal interrupts a write. 0 when all are
// out, else the errno of the write that failed (EIO for one that wrote nothing).
int WriteToDescriptor(int fd, std::string_view bytes);

}  // namespace zepbc::base
