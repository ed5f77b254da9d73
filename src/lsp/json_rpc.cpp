/*
 * Builds outgoing JSON-RPC messages on a common envelope, sorts incoming ones by the members they
 * carry, and turns a message into text.
 */
#include "lsp/json_rpc.h"

namespace zepbc::lsp {

namespace {

Json Envelope() { return Json{{"jsonrpc", "2.0"}}; }

bool IsValidId(const Json& id) { return id.is_string() || id.is_number_integer(); }

}  // namespace

Json ResponseMessage(const Json& id, Json result) {
  Json message = Envelope();
  message["id"] = id;
  // A null result is still written as a member, which marks the message as a successful response.
  message["result"] = std::move(result);
  return message;
}

Json ErrorResponse(const Json& id, ErrorCode code, std::string_view message) {
  Json response = Envelope();
  response["id"] = id;
  response["error"] = {{"code", static_cast<int>(code)}, {"message", message}};
  return response;
}

Json NotificationMessage(std::string_view method, Json params) {
  Json message = Envelope();
  message["method"] = method;
  message["params"] = std::move(params);
  return message;
}

MessageKind KindOf(const Json& message) {
  if (!message.is_object() || message.value("jsonrpc", Json()) != "2.0") return MessageKind::kInvalid;
  const auto method = message.find("method");
  const auto id = message.find("id");
  if (method == message.end()) {
    const bool answered = message.contains("result") || message.contains("error");
    return answered && id != message.end() ? MessageKind::kResponse : MessageKind::kInvalid;
  }
  if (!method->is_string()) return MessageKind::kInvalid;
  if (id == message.end()) return MessageKind::kNotification;
  return IsValidId(*id) ? MessageKind::kRequest : MessageKind::kInvalid;
}

std::string Serialise(const Json& message) {
  // The -1 gives compact output without line breaks, and false leaves non-ASCII characters
  // unescaped.
  return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace zepbc::lsp
