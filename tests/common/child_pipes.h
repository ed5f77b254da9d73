#pragma once

// A program of this build started with pipes for its standard streams, as an editor starts a
// protocol server: for the clients that drive `zepbc lsp` and `zepbc debug`.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

namespace zepbc::testing {

struct Pipe {
  int read = -1;
  int write = -1;
};

inline Pipe MakePipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  return {fds[0], fds[1]};
}

// Starts `args` with the three pipes as its standard streams.
inline pid_t Spawn(const std::vector<std::string>& args, const Pipe& in, const Pipe& out, const Pipe& err) {
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::dup2(in.read, STDIN_FILENO);
    ::dup2(out.write, STDOUT_FILENO);
    ::dup2(err.write, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// Appends what is available on `fd` to `into`; false at its end.
inline bool ReadAvailable(int fd, std::string& into) {
  std::array<char, 65536> chunk;
  const ssize_t count = ::read(fd, chunk.data(), chunk.size());
  if (count <= 0) return count < 0 && errno == EINTR;
  into.append(chunk.data(), static_cast<std::size_t>(count));
  return true;
}

inline int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  return 128 + WTERMSIG(waitStatus);
}

// What a program printed and how it ended.
struct ProcessRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `command` with no input to its end.
inline ProcessRun RunCaptured(const std::vector<std::string>& command) {
  const Pipe in = MakePipe(), out = MakePipe(), err = MakePipe();
  const pid_t pid = Spawn(command, in, out, err);
  ::close(in.read);
  ::close(in.write);
  ::close(out.write);
  ::close(err.write);
  ProcessRun run;
  pollfd fds[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
  for (int open = 2; open > 0 && ::poll(fds, 2, -1) >= 0;) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      if (!ReadAvailable(fds[i].fd, i == 0 ? run.out : run.err)) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int waitStatus = 0;
  ::waitpid(pid, &waitStatus, 0);
  run.status = StatusOf(waitStatus);
  return run;
}

}  // namespace zepbc::testing
