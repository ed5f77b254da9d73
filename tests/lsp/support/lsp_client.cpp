#include "lsp/support/lsp_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <thread>

namespace zepbc::lsp::testing {

namespace {

using Clock = std::chrono::steady_clock;

struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe MakePipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  return {fds[0], fds[1]};
}

// Starts `args` with the three pipes as its standard streams.
pid_t Spawn(const std::vector<std::string>& args, const Pipe& in, const Pipe& out, const Pipe& err) {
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
bool ReadAvailable(int fd, std::string& into) {
  std::array<char, 65536> chunk;
  const ssize_t count = ::read(fd, chunk.data(), chunk.size());
  if (count <= 0) return count < 0 && errno == EINTR;
  into.append(chunk.data(), static_cast<std::size_t>(count));
  return true;
}

int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  return 128 + WTERMSIG(waitStatus);
}

}  // namespace

std::string ZepbcPath() { return std::string(ZEPBC_BINARY_DIR) + "/bin/zepbc"; }

ProcessRun RunZepbc(const std::vector<std::string>& args) {
  std::vector<std::string> command{ZepbcPath()};
  command.insert(command.end(), args.begin(), args.end());
  const Pipe in = MakePipe(), out = MakePipe(), err = MakePipe();
  const pid_t pid = Spawn(command, in, out, err);
  ::close(in.read);
  ::close(in.write);
  ::close(out.write);
  ::close(err.write);
  ProcessRun run;
  pollfd fds[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
  int open = 2;
  while (open > 0 && ::poll(fds, 2, -1) >= 0) {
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

LspClient::LspClient() {
  const Pipe in = MakePipe(), out = MakePipe(), err = MakePipe();
  pid_ = Spawn({ZepbcPath(), "lsp"}, in, out, err);
  ::close(in.read);
  ::close(out.write);
  ::close(err.write);
  toServer_ = in.write;
  fromServer_ = out.read;
  serverLog_ = err.read;
  ::fcntl(serverLog_, F_SETFL, O_NONBLOCK);
}

LspClient::~LspClient() {
  if (toServer_ >= 0) ::close(toServer_);
  if (!exitStatus_ && !WaitForExit(std::chrono::seconds(5))) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(fromServer_);
  ::close(serverLog_);
}

void LspClient::SendBytes(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(toServer_, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      ADD_FAILURE() << "the server does not read its input";
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

void LspClient::Send(const Json& message) { SendBytes(base::FrameMessage(message.dump())); }

void LspClient::Notify(std::string_view method, Json params) {
  Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

Json LspClient::Request(std::string_view method, Json params) {
  const int id = nextId_++;
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
  const std::optional<Json> response =
      WaitFor([id](const Json& message) { return message.value("id", Json()) == id && !message.contains("method"); });
  if (!response) {
    ADD_FAILURE() << "no response to " << method << "; server log:\n" << Log();
    return Json::object();
  }
  return *response;
}

Json LspClient::Initialize(Json capabilities, Json initializationOptions) {
  Json params = {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", std::move(capabilities)}};
  if (!initializationOptions.is_null()) params["initializationOptions"] = std::move(initializationOptions);
  Json response = Request("initialize", std::move(params));
  Notify("initialized", Json::object());
  return response;
}

void LspClient::OpenDocument(const std::string& uri, const std::string& text, int version) {
  Notify("textDocument/didOpen",
         {{"textDocument", {{"uri", uri}, {"languageId", "tamsel-basic"}, {"version", version}, {"text", text}}}});
}

std::optional<Json> LspClient::ReadMessage(Clock::time_point until) {
  while (true) {
    if (std::optional<base::Frame> frame = framer_.Next()) {
      if (frame->error) {
        stray_ += *frame->error + "\n";
        continue;
      }
      Json message = Json::parse(frame->body, nullptr, false);
      if (message.is_discarded()) {
        stray_ += frame->body;
        continue;
      }
      return message;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd fds[2] = {{fromServer_, POLLIN, 0}, {serverLog_, POLLIN, 0}};
    if (::poll(fds, 2, static_cast<int>(left)) <= 0) continue;
    if (fds[1].revents != 0) ReadAvailable(serverLog_, log_);
    if (fds[0].revents != 0) {
      std::string bytes;
      if (!ReadAvailable(fromServer_, bytes)) return std::nullopt;
      framer_.Feed(bytes);
    }
  }
}

std::optional<Json> LspClient::WaitFor(const std::function<bool(const Json&)>& accept,
                                       std::chrono::milliseconds deadline) {
  const Clock::time_point until = Clock::now() + deadline;
  while (std::optional<Json> message = ReadMessage(until)) {
    if (accept(*message)) return message;
  }
  return std::nullopt;
}

std::optional<Json> LspClient::WaitForDiagnostics(const std::string& uri) {
  return WaitFor([&uri](const Json& message) {
    return message.value("method", "") == "textDocument/publishDiagnostics" && message["params"]["uri"] == uri;
  });
}

std::vector<Json> LspClient::Drain(std::chrono::milliseconds window) {
  std::vector<Json> messages;
  const Clock::time_point until = Clock::now() + window;
  while (std::optional<Json> message = ReadMessage(until)) messages.push_back(std::move(*message));
  return messages;
}

int LspClient::CloseInputAndWait() {
  ::close(toServer_);
  toServer_ = -1;
  const std::optional<int> status = WaitForExit();
  return status.value_or(-1);
}

std::optional<int> LspClient::WaitForExit(std::chrono::milliseconds deadline) {
  if (exitStatus_) return exitStatus_;
  const Clock::time_point until = Clock::now() + deadline;
  while (Clock::now() < until) {
    // Keep reading so that a server writing its last messages never blocks on a full pipe.
    ReadMessage(Clock::now() + std::chrono::milliseconds(10));
    Log();
    int waitStatus = 0;
    if (::waitpid(pid_, &waitStatus, WNOHANG) == pid_) {
      exitStatus_ = StatusOf(waitStatus);
      return exitStatus_;
    }
  }
  return std::nullopt;
}

std::string LspClient::Log() {
  while (ReadAvailable(serverLog_, log_)) {
  }
  return log_;
}

}  // namespace zepbc::lsp::testing
