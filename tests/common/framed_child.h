#pragma once

// A protocol server of this build (`zepbc lsp`, `zepbc debug`) started on pipes as an editor
// starts one: bytes written to its input, its output taken apart into Content-Length frames,
// its log (stderr) kept. The clients of both protocols read their messages through it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/message_framing.h"
#include "common/child_pipes.h"

namespace zepbc::testing {

class FramedChild {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts `command`; `peer` names it in failures ("the server", "the adapter").
  FramedChild(const std::vector<std::string>& command, std::string_view peer) : peer_(peer) {
    const Pipe in = MakePipe(), out = MakePipe(), err = MakePipe();
    pid_ = Spawn(command, in, out, err);
    ::close(in.read);
    ::close(out.write);
    ::close(err.write);
    toChild_ = in.write;
    fromChild_ = out.read;
    childLog_ = err.read;
    ::fcntl(childLog_, F_SETFL, O_NONBLOCK);
  }
  FramedChild(const FramedChild&) = delete;
  FramedChild& operator=(const FramedChild&) = delete;

  ~FramedChild() {
    CloseInput();
    const auto drop = [this] { NextFrame(Clock::now() + std::chrono::milliseconds(10)); };
    if (!exitStatus_ && !Reap(std::chrono::seconds(5), drop)) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(fromChild_);
    ::close(childLog_);
  }

  void SendBytes(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t count = ::write(toChild_, bytes.data(), bytes.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        ADD_FAILURE() << peer_ << " does not read its input";
        return;
      }
      bytes.remove_prefix(static_cast<std::size_t>(count));
    }
  }

  // The next frame of its output; nothing at `until` or at the end of its output.
  std::optional<base::Frame> NextFrame(Clock::time_point until) {
    while (true) {
      if (std::optional<base::Frame> frame = framer_.Next()) return frame;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0) return std::nullopt;
      pollfd fds[2] = {{fromChild_, POLLIN, 0}, {childLog_, POLLIN, 0}};
      if (::poll(fds, 2, static_cast<int>(left)) <= 0) continue;
      if (fds[1].revents != 0) ReadAvailable(childLog_, log_);
      if (fds[0].revents != 0) {
        std::string bytes;
        if (!ReadAvailable(fromChild_, bytes)) return std::nullopt;
        framer_.Feed(bytes);
      }
    }
  }

  void CloseInput() {
    if (toChild_ < 0) return;
    ::close(toChild_);
    toChild_ = -1;
  }

  // Its exit status once it has ended, by `deadline`. `readSome` is called while it waits, so
  // that a child writing its last messages never blocks on a full pipe.
  std::optional<int> Reap(std::chrono::milliseconds deadline, const std::function<void()>& readSome) {
    if (exitStatus_) return exitStatus_;
    const Clock::time_point until = Clock::now() + deadline;
    while (Clock::now() < until) {
      readSome();
      Log();
      int waitStatus = 0;
      if (::waitpid(pid_, &waitStatus, WNOHANG) == pid_) {
        exitStatus_ = StatusOf(waitStatus);
        return exitStatus_;
      }
    }
    return std::nullopt;
  }

  // What it wrote to stderr so far.
  std::string Log() {
    while (ReadAvailable(childLog_, log_)) {
    }
    return log_;
  }

 private:
  std::string peer_;
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  int childLog_ = -1;
  base::MessageFramer framer_;
  std::string log_;
  std::optional<int> exitStatus_;
};

}  // namespace zepbc::testing
