/*
 * Drives a `zepbc lsp` child process by exchanging framed JSON-RPC messages with it over its
 * pipes. Outgoing traffic funnels through Send into SendBytes, while incoming traffic is pulled by
 * ReadMessage, on which the waiting methods are built. Reading consumes a message, so whatever one
 * wait skips is gone for later waits, and Request too drops notifications that arrive before its
 * response.
 */
#include "lsp/support/lsp_client.h"

#include <gtest/gtest.h>

namespace zepbc::lsp::testing {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

std::string ZepbcPath() { return std::string(ZEPBC_BINARY_DIR) + "/bin/zepbc"; }

ProcessRun RunZepbc(const std::vector<std::string>& args) {
  std::vector<std::string> command{ZepbcPath()};
  command.insert(command.end(), args.begin(), args.end());
  return zepbc::testing::RunCaptured(command);
}

LspClient::LspClient() : server_({ZepbcPath(), "lsp"}, "the server") {}

void LspClient::SendBytes(std::string_view bytes) { server_.SendBytes(bytes); }

void LspClient::Send(const Json& message) { SendBytes(base::FrameMessage(message.dump())); }

void LspClient::Notify(std::string_view method, Json params) {
  Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

Json LspClient::Request(std::string_view method, Json params) {
  const int id = nextId_++;
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
  // The server numbers its own requests, so an id match alone is not enough: after our request 1,
  // a server request with id 1 also matches but carries a method. A notification has no id and
  // compares as null.
  const std::optional<Json> response =
      WaitFor([id](const Json& message) { return message.value("id", Json()) == id && !message.contains("method"); });
  if (!response) {
    ADD_FAILURE() << "no response to " << method << "; server log:\n" << Log();
    // ADD_FAILURE does not stop the test, so the caller goes on with an empty object.
    return Json::object();
  }
  return *response;
}

Json LspClient::Initialize(Json capabilities, Json initializationOptions) {
  Json params = {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", std::move(capabilities)}};
  // Null leaves the key out of the params altogether.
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
  while (std::optional<base::Frame> frame = server_.NextFrame(until)) {
    if (frame->error) {
      stray_ += *frame->error + "\n";
      continue;
    }
    // With exceptions off, bad JSON yields a discarded value, which goes to stray_ while reading
    // continues under the same deadline.
    Json message = Json::parse(frame->body, nullptr, false);
    if (message.is_discarded()) {
      stray_ += frame->body;
      continue;
    }
    return message;
  }
  return std::nullopt;
}

std::optional<Json> LspClient::WaitFor(const std::function<bool(const Json&)>& accept,
                                       std::chrono::milliseconds deadline) {
  // Fixed once, so a stream of skipped messages cannot prolong the wait.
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
  server_.CloseInput();
  // -1 means the server had not ended by the default deadline.
  return WaitForExit().value_or(-1);
}

std::optional<int> LspClient::WaitForExit(std::chrono::milliseconds deadline) {
  // The callback reads at most one message and drops it, since a child blocked on a full stdout
  // pipe could not exit. Malformed output read here still reaches stray_.
  return server_.Reap(deadline, [this] { ReadMessage(Clock::now() + std::chrono::milliseconds(10)); });
}

std::string LspClient::Log() { return server_.Log(); }

}  // namespace zepbc::lsp::testing
