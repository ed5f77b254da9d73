#pragma once

#include <ostream>

namespace zepbc::lsp {

// Serves the protocol on two file descriptors (stdin and stdout for `zepbc lsp`) until the
// client sends `exit` or closes the input; logs go to `log`. Returns the exit status: 0
// after `shutdown`, 1 otherwise. Nothing but framed messages is written to `outputFd`.
int ServeLanguageProtocol(int inputFd, int outputFd, std::ostream& log);

}  // namespace zepbc::lsp
