/*
 * Builds, checks and classifies the JSON-RPC messages that pass between client and server. An
 * incoming body goes through ParseBody, which bounds its nesting before parsing it, and the
 * resulting value can then go to KindOf, which sorts it by the members it has. Outgoing messages
 * start from a common envelope and become text in Serialise, while ResponseText splices a result
 * that is already text into the same form.
 */
#include "lsp/json_rpc.h"

namespace zepbc::lsp {

namespace {

Json Envelope() { return Json{{"jsonrpc", "2.0"}}; }

bool IsValidId(const Json& id) { return id.is_string() || id.is_number_integer(); }

// Whether arrays and objects nest deeper than `limit` anywhere in the text (brackets inside
// strings do not count). The text need not be JSON: the parser judges that afterwards.
bool NestsDeeperThan(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  for (std::size_t at = 0; (at = text.find_first_of("\"[]{}", at)) != std::string_view::npos; ++at) {
    switch (text[at]) {
      case '"':
        // To the closing quote, past escaped characters.
        while ((at = text.find_first_of("\"\\", at + 1)) != std::string_view::npos && text[at] == '\\') ++at;
        // An unclosed string runs to the end, so no later bracket counts; the parser rejects such
        // text.
        if (at == std::string_view::npos) return false;
        break;
      case '[':
      case '{':
        if (++depth > limit) return true;
        break;
      default:
        // A surplus closer must not take the unsigned depth below zero, where it would wrap to a
        // huge value.
        if (depth > 0) --depth;
        break;
    }
  }
  return false;
}

}  // namespace

Json ResponseMessage(const Json& id, Json result) {
  Json message = Envelope();
  message["id"] = id;
  message["result"] = std::move(result);
  return message;
}

std::string ResponseText(const Json& id, std::string_view result) {
  // Members in the order Json writes them: by name.
  std::string text = "{\"id\":" + Serialise(id) + ",\"jsonrpc\":\"2.0\",\"result\":";
  // Appended unchecked, so the caller must pass one complete JSON value.
  text += result;
  text += '}';
  return text;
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

base::Result<Json> ParseBody(std::string_view body) {
  if (NestsDeeperThan(body, kMaxNesting)) {
    return base::Failure{"the message nests deeper than " + std::to_string(kMaxNesting) + " levels"};
  }
  // With exceptions turned off, a syntax error comes back as a discarded value.
  Json message = Json::parse(body, nullptr, false);
  if (message.is_discarded()) return base::Failure{"the message is not JSON"};
  return message;
}

MessageKind KindOf(const Json& message) {
  // A missing "jsonrpc" reads as null, which differs from "2.0" as well.
  if (!message.is_object() || message.value("jsonrpc", Json()) != "2.0") return MessageKind::kInvalid;
  const auto method = message.find("method");
  const auto id = message.find("id");
  if (method == message.end()) {
    const bool answered = message.contains("result") || message.contains("error");
    return answered && id != message.end() ? MessageKind::kResponse : MessageKind::kInvalid;
  }
  if (!method->is_string()) return MessageKind::kInvalid;
  if (id == message.end()) return MessageKind::kNotification;
  // An id of null or 1.5 makes the message invalid; it does not turn it into a notification.
  return IsValidId(*id) ? MessageKind::kRequest : MessageKind::kInvalid;
}

std::string Serialise(const Json& message) {
  return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace zepbc::lsp
