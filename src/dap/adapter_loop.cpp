/*
 * Alternates between reading framed input and running one slice of the program, so that complete
 * frames already received are handled before the program advances.
 */
#include "dap/adapter_loop.h"

#include "base/framed_stream.h"
#include "dap/debug_adapter.h"

namespace zepbc::dap {

int ServeDebugAdapter(int inputFd, int outputFd, std::ostream& log) {
  base::FileDescriptorSink sink(outputFd);
  base::InputStream input(inputFd);
  DebugAdapter adapter(sink, log);
  base::MessageFramer framer;
  while (!adapter.Finished() && !sink.Broken()) {
    if (base::ReadFramedInput(input, adapter.WaitTimeoutMs(), framer) == base::InputState::kClosed) {
      adapter.InputClosed();
      break;
    }
    // One read can bring several frames; those behind a finishing request stay unhandled.
    while (!adapter.Finished()) {
      const std::optional<base::Frame> frame = framer.Next();
      if (!frame) break;
      adapter.HandleFrame(*frame);
    }
    adapter.RunSlice();
  }
  return 0;
}

}  // namespace zepbc::dap
