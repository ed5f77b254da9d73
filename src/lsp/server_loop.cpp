/*
 * Waits for input no longer than until the next check is due, hands each complete frame to the
 * server, then runs the checks that have fallen due. Frames go first, so a check sees the edits
 * already received.
 */
#include "lsp/server_loop.h"

#include <chrono>
#include <string>

#include "lsp/language_server.h"
#include "base/framed_stream.h"
#include "base/message_framing.h"

namespace zepbc::lsp {

namespace {

using Clock = LanguageServer::Clock;

// How long to wait for input: until the next check is due, or without end (-1).
int PollTimeout(const LanguageServer& server) {
  const std::optional<Clock::time_point> due = server.NextCheckDue();
  if (!due) return -1;
  // Rounded up, since 0.4 ms cut to 0 would spin the loop until the check is due; an overdue check
  // gives a negative wait, raised to 0 because -1 means no end.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
}

}  // namespace

int ServeLanguageProtocol(int inputFd, int outputFd, std::ostream& log) {
  base::FileDescriptorSink sink(outputFd);
  base::InputStream input(inputFd);
  LanguageServer server(sink, log);
  base::MessageFramer framer;
  while (!server.Finished() && !sink.Broken()) {
    const base::InputState state = base::ReadFramedInput(input, PollTimeout(server), framer);
    if (state == base::InputState::kClosed) {
      server.InputClosed();
      break;
    }
    while (!server.Finished()) {
      const std::optional<base::Frame> frame = framer.Next();
      if (!frame) break;
      server.HandleFrame(*frame, Clock::now());
    }
    server.RunDueChecks(Clock::now());
  }
  return server.ExitStatus();
}

}  // namespace zepbc::lsp
