#pragma once

// Runs a piece of a test in a forked child: for what must not touch the test process itself
// (a umask, a file-size limit with the default SIGXFSZ action, another user id, a private
// mount namespace that takes its mounts with it when the child ends).

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace zepbc::testing {

struct ChildOutcome {
  bool exited = false;  // false: ended by a signal
  int status = -1;      // the exit status, or the signal's number
};

inline ChildOutcome RunInChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  ChildOutcome outcome;
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return outcome;
  if (WIFEXITED(status)) {
    outcome.exited = true;
    outcome.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.status = WTERMSIG(status);
  }
  return outcome;
}

// The user id tests switch to when they must not be root ("nobody").
inline constexpr uid_t kUnprivilegedUser = 65534;
inline constexpr gid_t kUnprivilegedGroup = 65534;

}  // namespace zepbc::testing
