#include "lsp/language_server.h"

#include <algorithm>

#include "lsp/document_uri.h"
#include "lsp/program_check.h"
#include "version.h"

namespace zepbc::lsp {

namespace {

constexpr int kSeverityError = 1;
constexpr int kSyncIncremental = 2;
constexpr int kMessageTypeError = 1;

Json PositionJson(const Position& position) {
  return {{"line", position.line}, {"character", position.character}};
}

Json RangeJson(const Range& range) { return {{"start", PositionJson(range.start)}, {"end", PositionJson(range.end)}}; }

Position PositionFrom(const Json& json) {
  return {json.at("line").get<std::uint32_t>(), json.at("character").get<std::uint32_t>()};
}

Range RangeFrom(const Json& json) { return {PositionFrom(json.at("start")), PositionFrom(json.at("end"))}; }

std::string UriOf(const Json& params) { return params.at("textDocument").at("uri").get<std::string>(); }

// The encoding the client prefers among those it offers (all three are served); UTF-16
// when it offers none.
PositionEncoding NegotiatedEncoding(const Json& params) {
  const Json offered = params.value("/capabilities/general/positionEncodings"_json_pointer, Json::array());
  if (!offered.is_array()) return PositionEncoding::kUtf16;
  for (const Json& name : offered) {
    if (!name.is_string()) continue;
    if (const auto encoding = PositionEncodingByName(name.get<std::string>())) return *encoding;
  }
  return PositionEncoding::kUtf16;
}

// The span of a compiler diagnostic: the token the parse stopped at, else its line's text
// from the first character that is not blank.
Range RangeOf(const TextDocument& text, const ProgramDiagnostic& diagnostic, PositionEncoding encoding) {
  const std::string_view content = text.LineText(diagnostic.line);
  // Character indexes: the prefix is ASCII blanks, so its byte count is its character count.
  std::pair<std::size_t, std::size_t> columns{std::min(content.find_first_not_of(" \t"), content.size()),
                                              content.size()};
  if (diagnostic.columns) columns = *diagnostic.columns;
  return {text.PositionOf(diagnostic.line, columns.first, encoding),
          text.PositionOf(diagnostic.line, columns.second, encoding)};
}

}  // namespace

const LanguageServer::RequestRow LanguageServer::kRequests[] = {
    {"initialize", &LanguageServer::Initialize},
    {"shutdown", &LanguageServer::Shutdown},
};

const LanguageServer::NotificationRow LanguageServer::kNotifications[] = {
    {"initialized", &LanguageServer::Initialized},
    {"exit", &LanguageServer::Exit},
    {"textDocument/didOpen", &LanguageServer::DidOpen},
    {"textDocument/didChange", &LanguageServer::DidChange},
    {"textDocument/didSave", &LanguageServer::DidSave},
    {"textDocument/didClose", &LanguageServer::DidClose},
    {"$/cancelRequest", &LanguageServer::Ignore},  // every request is answered at once
    {"$/setTrace", &LanguageServer::Ignore},
    {"workspace/didChangeConfiguration", &LanguageServer::Ignore},
};

void LanguageServer::HandleFrame(const Frame& frame, Clock::time_point now) {
  now_ = now;
  if (frame.error) {
    log_ << "zepbc lsp: " << *frame.error << '\n';
    Send(ErrorResponse(nullptr, frame.tooLarge ? ErrorCode::kInvalidRequest : ErrorCode::kParseError, *frame.error));
    return;
  }
  Json message = Json::parse(frame.body, nullptr, false);
  if (message.is_discarded()) {
    log_ << "zepbc lsp: a message that is not JSON\n";
    Send(ErrorResponse(nullptr, ErrorCode::kParseError, "the message is not JSON"));
    return;
  }
  HandleMessage(message);
}

void LanguageServer::HandleMessage(const Json& message) {
  switch (KindOf(message)) {
    case MessageKind::kRequest:
      return HandleRequest(message);
    case MessageKind::kNotification:
      return HandleNotification(message);
    case MessageKind::kResponse:
      return;  // the server sends no requests, so there is nothing to match
    case MessageKind::kInvalid:
      break;
  }
  const Json id = message.is_object() && message.contains("id") ? message["id"] : Json();
  Send(ErrorResponse(id.is_string() || id.is_number_integer() ? id : Json(), ErrorCode::kInvalidRequest,
                     "not a JSON-RPC 2.0 request or notification"));
}

void LanguageServer::HandleRequest(const Json& message) {
  const Json& id = message["id"];
  const std::string method = message["method"].get<std::string>();
  const Json params = message.value("params", Json::object());
  if (state_ == State::kWaitingForInitialize && method != "initialize") {
    return Send(ErrorResponse(id, ErrorCode::kServerNotInitialized, "the server is not initialized"));
  }
  if (state_ == State::kShutDown) return Send(ErrorResponse(id, ErrorCode::kInvalidRequest, "the server is shut down"));
  if (state_ != State::kWaitingForInitialize && method == "initialize") {
    return Send(ErrorResponse(id, ErrorCode::kInvalidRequest, "the server is already initialized"));
  }
  const auto row = std::ranges::find(kRequests, method, &RequestRow::method);
  if (row == std::end(kRequests)) {
    return Send(ErrorResponse(id, ErrorCode::kMethodNotFound, "unknown method " + method));
  }
  try {
    Send(ResponseMessage(id, (this->*row->handle)(params)));
  } catch (const InvalidParams& error) {
    Send(ErrorResponse(id, ErrorCode::kInvalidParams, error.message));
  } catch (const Json::exception& error) {
    Send(ErrorResponse(id, ErrorCode::kInvalidParams, std::string("invalid parameters: ") + error.what()));
  }
}

void LanguageServer::HandleNotification(const Json& message) {
  const std::string method = message["method"].get<std::string>();
  // Before `initialize` and after `shutdown`, only `exit` counts.
  if (state_ != State::kRunning && method != "exit") return;
  const auto row = std::ranges::find(kNotifications, method, &NotificationRow::method);
  if (row == std::end(kNotifications)) {
    if (!method.starts_with("$/")) log_ << "zepbc lsp: ignored notification " << method << '\n';
    return;
  }
  try {
    (this->*row->handle)(message.value("params", Json::object()));
  } catch (const InvalidParams& error) {
    log_ << "zepbc lsp: " << method << ": " << error.message << '\n';
  } catch (const Json::exception& error) {
    log_ << "zepbc lsp: " << method << ": invalid parameters: " << error.what() << '\n';
  }
}

void LanguageServer::Send(const Json& message) { sink_.Send(Serialise(message)); }

Json LanguageServer::Initialize(const Json& params) {
  encoding_ = NegotiatedEncoding(params);
  const Json target = params.value("/initializationOptions/target"_json_pointer, Json());
  if (target.is_string()) {
    clientTarget_ = language::TargetTerminalByName(target.get<std::string>());
    if (!clientTarget_) log_ << "zepbc lsp: unknown target " << target.get<std::string>() << " (alder, birch or cedar)\n";
  }
  state_ = State::kRunning;
  const Json capabilities = {
      {"positionEncoding", PositionEncodingNameOf(encoding_)},
      {"textDocumentSync", {{"openClose", true}, {"change", kSyncIncremental}, {"save", {{"includeText", false}}}}},
  };
  return {{"capabilities", capabilities}, {"serverInfo", {{"name", "zepbc"}, {"version", Version()}}}};
}

Json LanguageServer::Shutdown(const Json&) {
  shutdownRequested_ = true;
  state_ = State::kShutDown;
  documents_.clear();
  return nullptr;
}

void LanguageServer::Initialized(const Json&) {}

void LanguageServer::Exit(const Json&) { state_ = State::kExited; }

void LanguageServer::Ignore(const Json&) {}

void LanguageServer::DidOpen(const Json& params) {
  const Json& item = params.at("textDocument");
  const std::string uri = item.at("uri").get<std::string>();
  std::string text = item.at("text").get<std::string>();
  if (text.size() > kMaxDocumentBytes) return RefuseTooLarge(uri, text.size());
  documents_.insert_or_assign(uri, OpenDocument{TextDocument(std::move(text), item.at("version").get<std::int64_t>()), now_});
}

void LanguageServer::DidChange(const Json& params) {
  const std::string uri = UriOf(params);
  OpenDocument* document = Find(uri);
  for (const Json& change : params.at("contentChanges")) {
    if (change.contains("range")) {
      document->text.Replace(RangeFrom(change.at("range")), change.at("text").get<std::string_view>(), encoding_);
    } else {
      document->text.ReplaceAll(change.at("text").get<std::string>());
    }
    if (document->text.Text().size() > kMaxDocumentBytes) return RefuseTooLarge(uri, document->text.Text().size());
  }
  document->text.SetVersion(params.at("textDocument").value("version", document->text.Version()));
  document->checkDue = now_ + kChangeSettleTime;
}

void LanguageServer::DidSave(const Json& params) {
  // Saving may have written the settings file beside the program too: check again now.
  Find(UriOf(params))->checkDue = now_;
}

void LanguageServer::DidClose(const Json& params) {
  const std::string uri = UriOf(params);
  Find(uri);
  documents_.erase(uri);
  Send(NotificationMessage("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", Json::array()}}));
}

LanguageServer::OpenDocument* LanguageServer::Find(const std::string& uri) {
  const auto found = documents_.find(uri);
  if (found == documents_.end()) throw InvalidParams{"unknown document " + uri};
  return &found->second;
}

void LanguageServer::RefuseTooLarge(const std::string& uri, std::size_t size) {
  documents_.erase(uri);
  const std::string message = "zepbc lsp: " + uri + " is too large (" + std::to_string(size) +
                              " bytes; at most " + std::to_string(kMaxDocumentBytes) + "): not checked";
  log_ << message << '\n';
  Send(NotificationMessage("window/showMessage", {{"type", kMessageTypeError}, {"message", message}}));
  Send(NotificationMessage("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", Json::array()}}));
}

std::optional<LanguageServer::Clock::time_point> LanguageServer::NextCheckDue() const {
  std::optional<Clock::time_point> next;
  for (const auto& [uri, document] : documents_) {
    if (document.checkDue && (!next || *document.checkDue < *next)) next = document.checkDue;
  }
  return next;
}

void LanguageServer::RunDueChecks(Clock::time_point now) {
  for (auto& [uri, document] : documents_) {
    if (!document.checkDue || *document.checkDue > now) continue;
    document.checkDue.reset();
    Publish(uri, document);
  }
}

void LanguageServer::Publish(const std::string& uri, const OpenDocument& document) {
  Send(NotificationMessage("textDocument/publishDiagnostics", {{"uri", uri},
                                                               {"version", document.text.Version()},
                                                               {"diagnostics", DiagnosticsOf(uri, document.text)}}));
}

Json LanguageServer::DiagnosticsOf(const std::string& uri, const TextDocument& text) const {
  const DocumentTarget target = TargetOfDocument(PathOfFileUri(uri), clientTarget_);
  Json diagnostics = Json::array();
  const auto add = [&](const ProgramDiagnostic& diagnostic) {
    diagnostics.push_back({{"range", RangeJson(RangeOf(text, diagnostic, encoding_))},
                           {"severity", kSeverityError},
                           {"source", "zepbc"},
                           {"message", diagnostic.message}});
  };
  if (target.settingsError) add({0, std::nullopt, *target.settingsError});
  for (const ProgramDiagnostic& diagnostic : CheckProgram(text.ProgramBytes(), target.target)) add(diagnostic);
  return diagnostics;
}

}  // namespace zepbc::lsp
