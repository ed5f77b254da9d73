#pragma once

// JSON-RPC 2.0 messages as the protocol uses them: requests (method and id), notifications
// (method, no id) and the server's responses.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

#include "base/status.h"

namespace zepbc::lsp {

using Json = nlohmann::json;

// The error codes the server answers with (JSON-RPC's own and the protocol's).
enum class ErrorCode : int {
  kParseError = -32700,          // the body is not JSON, or the frame could not be read
  kInvalidRequest = -32600,      // JSON, but not a request; or a request out of turn
  kMethodNotFound = -32601,
  kInvalidParams = -32602,       // missing or mistyped parameters, an unknown document
  kInternalError = -32603,        // the request failed inside the server
  kServerNotInitialized = -32002,  // a request before `initialize`
};

Json ResponseMessage(const Json& id, Json result);
// The same for a result written as JSON text already (a long list, whose values would cost
// more to build, write and free than the text); the same bytes as ResponseMessage's.
std::string ResponseText(const Json& id, std::string_view result);
Json ErrorResponse(const Json& id, ErrorCode code, std::string_view message);
Json NotificationMessage(std::string_view method, Json params);

// The deepest nesting of arrays and objects a message may have. The protocol's messages nest
// about ten levels; copying and comparing a value recurse once per level, so a crafted body
// of a million "[" would overflow the stack without a bound.
inline constexpr std::size_t kMaxNesting = 64;

// A message body as JSON; the reason when it is not JSON or nests deeper than kMaxNesting.
base::Result<Json> ParseBody(std::string_view body);

// What a parsed body is.
enum class MessageKind { kRequest, kNotification, kResponse, kInvalid };
MessageKind KindOf(const Json& message);

// The body of a message as sent: UTF-8 JSON; invalid UTF-8 (never expected, since every
// text is converted before) is replaced rather than thrown.
std::string Serialise(const Json& message);

}  // namespace zepbc::lsp
