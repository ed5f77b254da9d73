#include "dap/support/dap_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/child_pipes.h"

namespace zepbc::dap::testing {

namespace {

using Clock = std::chrono::steady_clock;
using zepbc::testing::MakePipe;
using zepbc::testing::Pipe;
using zepbc::testing::ReadAvailable;
using zepbc::testing::Spawn;
using zepbc::testing::StatusOf;

std::string ZepbcPath() { return std::string(ZEPBC_BINARY_DIR) + "/bin/zepbc"; }

}  // namespace

ProcessRun RunZepbc(const std::vector<std::string>& args) {
  std::vector<std::string> command{ZepbcPath()};
  command.insert(command.end(), args.begin(), args.end());
  return zepbc::testing::RunCaptured(command);
}

DapClient::DapClient() {
  const Pipe in = MakePipe(), out = MakePipe(), err = MakePipe();
  pid_ = Spawn({ZepbcPath(), "debug"}, in, out, err);
  ::close(in.read);
  ::close(out.write);
  ::close(err.write);
  toAdapter_ = in.write;
  fromAdapter_ = out.read;
  adapterLog_ = err.read;
  ::fcntl(adapterLog_, F_SETFL, O_NONBLOCK);
}

DapClient::~DapClient() {
  if (toAdapter_ >= 0) ::close(toAdapter_);
  if (!exitStatus_ && !WaitForExit(std::chrono::seconds(5))) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(fromAdapter_);
  ::close(adapterLog_);
}

void DapClient::SendBytes(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(toAdapter_, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      ADD_FAILURE() << "the adapter does not read its input";
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

Json DapClient::Request(std::string_view command, Json arguments) {
  const int seq = nextSeq_++;
  const Json request = {{"seq", seq}, {"type", "request"}, {"command", command}, {"arguments", std::move(arguments)}};
  SendBytes(base::FrameMessage(request.dump()));
  const Clock::time_point until = Clock::now() + kReplyDeadline;
  while (std::optional<Json> message = ReadMessage(until)) {
    if (message->value("type", "") == "response" && message->value("request_seq", -1) == seq) return *message;
    if (message->value("type", "") == "event") events_.push_back(std::move(*message));
  }
  ADD_FAILURE() << "no response to " << command << "; adapter log:\n" << Log();
  return Json::object();
}

std::optional<Json> DapClient::WaitForEvent(std::string_view event, std::chrono::milliseconds deadline) {
  for (auto kept = events_.begin(); kept != events_.end(); ++kept) {
    if ((*kept)["event"] == event) {
      Json found = std::move(*kept);
      events_.erase(kept);
      return found;
    }
  }
  const Clock::time_point until = Clock::now() + deadline;
  while (std::optional<Json> message = ReadMessage(until)) {
    if (message->value("type", "") != "event") continue;
    if ((*message)["event"] == event) return message;
    events_.push_back(std::move(*message));
  }
  return std::nullopt;
}

Json DapClient::Launch(Json arguments) {
  const Json initialize = Request("initialize", {{"adapterID", "zepbc"}, {"linesStartAt1", true}});
  EXPECT_TRUE(initialize.value("success", false));
  Json launch = Request("launch", std::move(arguments));
  if (launch.value("success", false)) {
    EXPECT_TRUE(WaitForEvent("initialized"));
  }
  return launch;
}

Json DapClient::WaitForStop() {
  std::optional<Json> stopped = WaitForEvent("stopped");
  if (!stopped) {
    ADD_FAILURE() << "no stopped event; adapter log:\n" << Log();
    return Json::object();
  }
  return (*stopped)["body"];
}

std::string DapClient::Output(std::string_view category) {
  std::string text;
  for (const Json& output : outputs_) {
    if (output["body"]["category"] == category) text += output["body"]["output"].get<std::string>();
  }
  return text;
}

std::optional<Json> DapClient::ReadMessage(Clock::time_point until) {
  while (true) {
    if (std::optional<base::Frame> frame = framer_.Next()) {
      Json message = Json::parse(frame->body, nullptr, false);
      if (frame->error || message.is_discarded()) {
        ADD_FAILURE() << "the adapter wrote what is not a message: " << frame->body;
        continue;
      }
      if (message.value("event", "") == "output") outputs_.push_back(message);
      return message;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd fds[2] = {{fromAdapter_, POLLIN, 0}, {adapterLog_, POLLIN, 0}};
    if (::poll(fds, 2, static_cast<int>(left)) <= 0) continue;
    if (fds[1].revents != 0) ReadAvailable(adapterLog_, log_);
    if (fds[0].revents != 0) {
      std::string bytes;
      if (!ReadAvailable(fromAdapter_, bytes)) return std::nullopt;
      framer_.Feed(bytes);
    }
  }
}

int DapClient::CloseInputAndWait() {
  ::close(toAdapter_);
  toAdapter_ = -1;
  return WaitForExit().value_or(-1);
}

std::optional<int> DapClient::WaitForExit(std::chrono::milliseconds deadline) {
  if (exitStatus_) return exitStatus_;
  const Clock::time_point until = Clock::now() + deadline;
  while (Clock::now() < until) {
    // Keep reading so that an adapter writing its last messages never blocks on a full pipe.
    if (std::optional<Json> message = ReadMessage(Clock::now() + std::chrono::milliseconds(10))) {
      if (message->value("type", "") == "event") events_.push_back(std::move(*message));
    }
    Log();
    int waitStatus = 0;
    if (::waitpid(pid_, &waitStatus, WNOHANG) == pid_) {
      exitStatus_ = StatusOf(waitStatus);
      return exitStatus_;
    }
  }
  return std::nullopt;
}

std::string DapClient::Log() {
  while (ReadAvailable(adapterLog_, log_)) {
  }
  return log_;
}

}  // namespace zepbc::dap::testing
