/*
 * Turns requests into framed messages for the debug adapter and sorts what the adapter writes
 * back. ReadMessage takes the frames one at a time; Request, WaitForEvent and WaitForExit call it,
 * and an event that arrives while something else is awaited goes to events_, where WaitForEvent
 * looks first. Output events are also copied to outputs_, so Output still sees them after
 * WaitForEvent has taken them.
 */
#include "dap/support/dap_client.h"

#include <gtest/gtest.h>

namespace zepbc::dap::testing {

namespace {

using Clock = std::chrono::steady_clock;

std::string ZepbcPath() { return std::string(ZEPBC_BINARY_DIR) + "/bin/zepbc"; }

}  // namespace

ProcessRun RunZepbc(const std::vector<std::string>& args) {
  std::vector<std::string> command{ZepbcPath()};
  command.insert(command.end(), args.begin(), args.end());
  return zepbc::testing::RunCaptured(command);
}

DapClient::DapClient() : adapter_({ZepbcPath(), "debug"}, "the adapter") {}

void DapClient::SendBytes(std::string_view bytes) { adapter_.SendBytes(bytes); }

Json DapClient::Request(std::string_view command, Json arguments) {
  const int seq = nextSeq_++;
  const Json request = {{"seq", seq}, {"type", "request"}, {"command", command}, {"arguments", std::move(arguments)}};
  SendBytes(base::FrameMessage(request.dump()));
  const Clock::time_point until = Clock::now() + kReplyDeadline;
  while (std::optional<Json> message = ReadMessage(until)) {
    // The reply is matched by request_seq, so a late response to an earlier request that timed out
    // is dropped instead of being taken for this one.
    if (message->value("type", "") == "response" && message->value("request_seq", -1) == seq) return *message;
    if (message->value("type", "") == "event") events_.push_back(std::move(*message));
  }
  ADD_FAILURE() << "no response to " << command << "; adapter log:\n" << Log();
  return Json::object();
}

std::optional<Json> DapClient::WaitForEvent(std::string_view event, std::chrono::milliseconds deadline) {
  // The event may have come in already, ahead of a response, so the kept ones are searched, oldest
  // first, before the pipe is read.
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
  // A refused launch is returned as it is, without a test failure, so the caller can look at the
  // refusal.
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
  while (std::optional<base::Frame> frame = adapter_.NextFrame(until)) {
    // With exceptions off, a bad body gives a discarded value; it fails the test, and reading goes
    // on with the next frame under the same deadline.
    Json message = Json::parse(frame->body, nullptr, false);
    if (frame->error || message.is_discarded()) {
      ADD_FAILURE() << "the adapter wrote what is not a message: " << frame->body;
      continue;
    }
    if (message.value("event", "") == "output") outputs_.push_back(message);
    return message;
  }
  return std::nullopt;
}

int DapClient::CloseInputAndWait() {
  adapter_.CloseInput();
  return WaitForExit().value_or(-1);
}

std::optional<int> DapClient::WaitForExit(std::chrono::milliseconds deadline) {
  return adapter_.Reap(deadline, [this] {
    // Each call reads for up to 10 ms, so events and output written while the adapter ends are
    // still kept.
    if (std::optional<Json> message = ReadMessage(Clock::now() + std::chrono::milliseconds(10))) {
      if (message->value("type", "") == "event") events_.push_back(std::move(*message));
    }
  });
}

std::string DapClient::Log() { return adapter_.Log(); }

}  // namespace zepbc::dap::testing
