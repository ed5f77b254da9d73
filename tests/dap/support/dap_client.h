#pragma once

// A debug client for tests: starts `zepbc debug` as an editor does, with pipes for stdin,
// stdout and stderr, and talks to it in framed protocol messages.

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/message_framing.h"
#include "common/child_pipes.h"
#include "common/framed_child.h"

namespace zepbc::dap::testing {

using Json = nlohmann::json;

inline constexpr std::chrono::seconds kReplyDeadline{20};

using zepbc::testing::ProcessRun;
ProcessRun RunZepbc(const std::vector<std::string>& args);

class DapClient {
 public:
  DapClient();
  DapClient(const DapClient&) = delete;
  DapClient& operator=(const DapClient&) = delete;

  void SendBytes(std::string_view bytes);
  // Sends a request and waits for its response; the events before it are kept for WaitForEvent.
  Json Request(std::string_view command, Json arguments = Json::object());
  // The next event named `event` (earlier other events are kept); nothing by the deadline.
  std::optional<Json> WaitForEvent(std::string_view event, std::chrono::milliseconds deadline = kReplyDeadline);
  // initialize, launch (`arguments`), and the initialized event; the launch response.
  Json Launch(Json arguments);
  // The stopped event that follows; fails the test when none comes.
  Json WaitForStop();
  // Every output event's text of `category` received so far (kept or taken).
  std::string Output(std::string_view category);

  int CloseInputAndWait();
  std::optional<int> WaitForExit(std::chrono::milliseconds deadline = kReplyDeadline);
  std::string Log();

 private:
  std::optional<Json> ReadMessage(std::chrono::steady_clock::time_point until);

  zepbc::testing::FramedChild adapter_;
  int nextSeq_ = 1;
  std::deque<Json> events_;
  std::vector<Json> outputs_;
};

}  // namespace zepbc::dap::testing
