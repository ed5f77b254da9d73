#include "lsp/support/lsp_client.h"

#include "common/child_pipes.h"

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

using zepbc::testing::MakePipe;
using zepbc::testing::Pipe;
using zepbc::testing::ReadAvailable;
using zepbc::testing::Spawn;
using zepbc::testing::StatusOf;

}  // namespace

std::string ZepbcPath() { return std::string(ZEPBC_BINARY_DIR) + "/bin/zepbc"; }

ProcessRun RunZepbc(const std::vector<std::string>& args) {
  std::vector<std::string> command{ZepbcPath()};
  command.insert(command.end(), args.begin(), args.end());
  return zepbc::testing::RunCaptured(command);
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
