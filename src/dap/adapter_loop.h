#pragma once

#include <ostream>

namespace zepbc::dap {

// Serves the Debug Adapter Protocol on two file descriptors (stdin and stdout for
// `zepbc debug`) until the client disconnects or closes the input; logs go to `log`. Between
// requests the program runs in slices, so a pause or any other request is answered while it
// runs. Nothing but framed messages is written to `outputFd`. Returns the exit status: 0.
int ServeDebugAdapter(int inputFd, int outputFd, std::ostream& log);

}  // namespace zepbc::dap
