#pragma once

// A language client for tests: starts `zepbc lsp` as an editor does, with pipes for stdin,
// stdout and stderr, and talks to it in framed JSON-RPC messages.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/json_rpc.h"
#include "base/message_framing.h"
#include "common/child_pipes.h"
#include "common/framed_child.h"

namespace zepbc::lsp::testing {

// The zepbc executable of this build.
std::string ZepbcPath();

using zepbc::testing::ProcessRun;
ProcessRun RunZepbc(const std::vector<std::string>& args);

inline constexpr std::chrono::seconds kReplyDeadline{20};

class LspClient {
 public:
  LspClient();
  LspClient(const LspClient&) = delete;
  LspClient& operator=(const LspClient&) = delete;

  // Writes raw bytes (a malformed frame, half a frame).
  void SendBytes(std::string_view bytes);
  void Send(const Json& message);
  void Notify(std::string_view method, Json params);
  // Sends a request and waits for its response (error or result); fails the test on timeout.
  Json Request(std::string_view method, Json params);
  // Sends `initialize` with the given capabilities and options, then `initialized`.
  Json Initialize(Json capabilities = Json::object(), Json initializationOptions = nullptr);

  // The next message that satisfies `accept`, skipping the others; nothing by the deadline.
  std::optional<Json> WaitFor(const std::function<bool(const Json&)>& accept,
                              std::chrono::milliseconds deadline = kReplyDeadline);
  // The next publishDiagnostics for `uri`.
  std::optional<Json> WaitForDiagnostics(const std::string& uri);
  // Every message that arrives within `window` (for "nothing more is sent").
  std::vector<Json> Drain(std::chrono::milliseconds window);

  void OpenDocument(const std::string& uri, const std::string& text, int version = 1);

  // Closes the server's stdin and waits for it to end; its exit status.
  int CloseInputAndWait();
  // Waits for the server to end by itself; its exit status, or nothing by the deadline.
  std::optional<int> WaitForExit(std::chrono::milliseconds deadline = kReplyDeadline);
  // Everything the server wrote to stdout that was not a well-formed frame of JSON.
  const std::string& StrayOutput() const { return stray_; }
  std::string Log();

 private:
  std::optional<Json> ReadMessage(std::chrono::steady_clock::time_point until);

  zepbc::testing::FramedChild server_;
  int nextId_ = 1;
  std::string stray_;
};

}  // namespace zepbc::lsp::testing
