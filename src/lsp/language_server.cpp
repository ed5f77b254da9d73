/*
 * Runs the server's side of the protocol: a frame is parsed, sorted into request or notification,
 * looked up by method name in a table and passed to a member function. Requests return a reply
 * that is sent at once, and their failures become error responses; failures of notifications are
 * only logged. The handlers share the open documents, the life-cycle state and the settings agreed
 * in Initialize, which must come before any other request. Edits do not check the program
 * themselves but set a due time, so the owner has to ask NextCheckDue and call RunDueChecks for
 * diagnostics to appear.
 */
#include "lsp/language_server.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "lsp/document_target.h"
#include "lsp/document_uri.h"
#include "lsp/language_features.h"
#include "version.h"

namespace zepbc::lsp {

namespace {

constexpr int kSyncIncremental = 2;
constexpr int kMessageTypeError = 1;

// The protocol's integer and uinteger ranges (32-bit; uinteger is 0 to 2^31 - 1).
constexpr std::int64_t kMaxInteger = 2147483647;
constexpr std::int64_t kMinInteger = -kMaxInteger - 1;

// The number a field holds, when it is an integer within [low, high]; a float, a string or a
// number beyond the range is no position or version (a cast would wrap it, or be undefined).
std::int64_t IntegerField(const Json& object, std::string_view name, std::int64_t low, std::int64_t high) {
  // A missing field throws a Json exception here, which the callers up the chain treat like any
  // other invalid parameter.
  const Json& value = object.at(name);
  // The parser stores non-negative integers as unsigned, so these are compared unsigned:
  // 18446744073709551615 is refused, where a signed read would see -1. This branch does not test
  // the lower bound, so low must not be above 0.
  const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(high)
                    : value.is_number_integer() ? value.get<std::int64_t>() >= low && value.get<std::int64_t>() <= high
                                                : false;
  if (!fits) {
    throw InvalidParams{std::string(name) + ": " + value.dump() + " is not an integer from " + std::to_string(low) +
                        " to " + std::to_string(high)};
  }
  return value.get<std::int64_t>();
}

Position PositionFrom(const Json& json) {
  return {static_cast<std::uint32_t>(IntegerField(json, "line", 0, kMaxInteger)),
          static_cast<std::uint32_t>(IntegerField(json, "character", 0, kMaxInteger))};
}

Range RangeFrom(const Json& json) { return {PositionFrom(json.at("start")), PositionFrom(json.at("end"))}; }

std::int64_t VersionFrom(const Json& textDocument) { return IntegerField(textDocument, "version", kMinInteger, kMaxInteger); }

// What the server answers, announced exactly in `initialize`: each request row below has
// its capability here.
Json Capabilities(PositionEncoding encoding) {
  return {
      {"positionEncoding", PositionEncodingNameOf(encoding)},
      {"textDocumentSync", {{"openClose", true}, {"change", kSyncIncremental}, {"save", {{"includeText", false}}}}},
      {"completionProvider", {{"resolveProvider", false}}},
      {"signatureHelpProvider", {{"triggerCharacters", {"(", ","}}, {"retriggerCharacters", {" "}}}},
      {"hoverProvider", true},
      {"definitionProvider", true},
      {"referencesProvider", true},
      {"documentSymbolProvider", true},
      {"foldingRangeProvider", true},
  };
}

std::string UriOf(const Json& params) { return params.at("textDocument").at("uri").get<std::string>(); }

// The encoding the client prefers among those it offers (all three are served); UTF-16
// when it offers none.
PositionEncoding NegotiatedEncoding(const Json& params) {
  // A path missing at any level gives the empty array and so UTF-16 in the end.
  const Json offered = params.value("/capabilities/general/positionEncodings"_json_pointer, Json::array());
  if (!offered.is_array()) return PositionEncoding::kUtf16;
  // The client's order decides, and names the server does not know are passed over: if an unknown
  // name comes before "utf-8", UTF-8 is chosen.
  for (const Json& name : offered) {
    if (!name.is_string()) continue;
    if (const auto encoding = PositionEncodingByName(name.get<std::string>())) return *encoding;
  }
  return PositionEncoding::kUtf16;
}

}  // namespace

// A new request needs a row here, a handler that returns a Reply, and its entry in Capabilities so
// that clients send it.
const LanguageServer::RequestRow LanguageServer::kRequests[] = {
    {"initialize", &LanguageServer::Initialize},
    {"shutdown", &LanguageServer::Shutdown},
    {"textDocument/completion", &LanguageServer::Completion},
    {"textDocument/signatureHelp", &LanguageServer::SignatureHelp},
    {"textDocument/hover", &LanguageServer::Hover},
    {"textDocument/definition", &LanguageServer::Definition},
    {"textDocument/references", &LanguageServer::References},
    {"textDocument/documentSymbol", &LanguageServer::DocumentSymbols},
    {"textDocument/foldingRange", &LanguageServer::FoldingRanges},
};

// Handlers here return nothing, as a notification has no response. The ignored methods are listed
// so that they are not logged as unknown.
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

void LanguageServer::HandleFrame(const base::Frame& frame, Clock::time_point now) {
  // Kept for the handlers, which set due times from it, so all work for one frame uses the same
  // time.
  now_ = now;
  if (frame.error) {
    log_ << "zepbc lsp: " << *frame.error << '\n';
    // No id could be read from a broken frame, so the error carries a null id.
    Send(ErrorResponse(nullptr, frame.tooLarge ? ErrorCode::kInvalidRequest : ErrorCode::kParseError, *frame.error));
    return;
  }
  const base::Result<Json> message = ParseBody(frame.body);
  if (!message.ok()) {
    log_ << "zepbc lsp: " << message.message() << '\n';
    Send(ErrorResponse(nullptr, ErrorCode::kParseError, message.message()));
    return;
  }
  HandleMessage(*message);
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
  // The id is echoed if it is usable, so the client can match the error: an object with id 7 but
  // no method is answered with id 7, while an id of 1.5 or a body that is an array is answered
  // with null.
  const Json id = message.is_object() && message.contains("id") ? message["id"] : Json();
  Send(ErrorResponse(id.is_string() || id.is_number_integer() ? id : Json(), ErrorCode::kInvalidRequest,
                     "not a JSON-RPC 2.0 request or notification"));
}

void LanguageServer::HandleRequest(const Json& message) {
  const Json& id = message["id"];
  const std::string method = message["method"].get<std::string>();
  // Absent parameters read as an empty object, so a handler that needs a member fails with
  // "invalid parameters" rather than on a null.
  const Json params = message.value("params", Json::object());
  // The state is tested before the method is looked up, so even an unknown method gets "not
  // initialized" at this stage.
  if (state_ == State::kWaitingForInitialize && method != "initialize") {
    return Send(ErrorResponse(id, ErrorCode::kServerNotInitialized, "the server is not initialized"));
  }
  // Tested before the repeated `initialize` below, so a shut-down server cannot be started again.
  if (state_ == State::kShutDown) return Send(ErrorResponse(id, ErrorCode::kInvalidRequest, "the server is shut down"));
  if (state_ != State::kWaitingForInitialize && method == "initialize") {
    return Send(ErrorResponse(id, ErrorCode::kInvalidRequest, "the server is already initialized"));
  }
  const auto row = std::ranges::find(kRequests, method, &RequestRow::method);
  if (row == std::end(kRequests)) {
    return Send(ErrorResponse(id, ErrorCode::kMethodNotFound, "unknown method " + method));
  }
  // The order of the handlers matters: Json's exceptions derive from std::exception, and placed
  // after it they would be reported as internal errors instead of invalid parameters.
  try {
    Reply reply = (this->*row->handle)(params);
    // A reply holds either finished JSON text, which skips building and dumping values, or a Json
    // value.
    if (reply.text) {
      sink_.Send(ResponseText(id, *reply.text));
    } else {
      Send(ResponseMessage(id, std::move(reply.value)));
    }
  } catch (const InvalidParams& error) {
    Send(ErrorResponse(id, ErrorCode::kInvalidParams, error.message));
  } catch (const Json::exception& error) {
    Send(ErrorResponse(id, ErrorCode::kInvalidParams, std::string("invalid parameters: ") + error.what()));
  } catch (const std::exception& error) {
    // Whatever else fails is this request's failure only; the server goes on.
    log_ << "zepbc lsp: " << method << ": " << error.what() << '\n';
    Send(ErrorResponse(id, ErrorCode::kInternalError, error.what()));
  }
}

void LanguageServer::HandleNotification(const Json& message) {
  const std::string method = message["method"].get<std::string>();
  // Before `initialize` and after `shutdown`, only `exit` counts.
  if (state_ != State::kRunning && method != "exit") return;
  const auto row = std::ranges::find(kNotifications, method, &NotificationRow::method);
  if (row == std::end(kNotifications)) {
    // The protocol lets a server drop unknown "$/" notifications, so these are not worth a log
    // line.
    if (!method.starts_with("$/")) log_ << "zepbc lsp: ignored notification " << method << '\n';
    return;
  }
  try {
    (this->*row->handle)(message.value("params", Json::object()));
  } catch (const InvalidParams& error) {
    log_ << "zepbc lsp: " << method << ": " << error.message << '\n';
  } catch (const Json::exception& error) {
    log_ << "zepbc lsp: " << method << ": invalid parameters: " << error.what() << '\n';
  } catch (const std::exception& error) {
    log_ << "zepbc lsp: " << method << ": " << error.what() << '\n';
  }
}

void LanguageServer::Send(const Json& message) { sink_.Send(Serialise(message)); }

// Takes the client's encoding, target and snippet support, which later answers depend on, and
// replies with what the server can do.
LanguageServer::Reply LanguageServer::Initialize(const Json& params) {
  encoding_ = NegotiatedEncoding(params);
  const Json target = params.value("/initializationOptions/target"_json_pointer, Json());
  if (target.is_string()) {
    const language::TerminalModel* model = language::FindTerminalModelByOption(target.get<std::string>());
    // An unknown name leaves clientTarget_ as it was, and initialization goes on without an error.
    if (model != nullptr) clientTarget_ = model->code;
    if (!clientTarget_) log_ << "zepbc lsp: unknown target " << target.get<std::string>() << " (alder, birch or cedar)\n";
  }
  snippets_ = params.value("/capabilities/textDocument/completion/completionItem/snippetSupport"_json_pointer, false);
  // Set only after all parameters are read. If one is mistyped, say a string for snippetSupport,
  // the exception leaves the server waiting and the client can send `initialize` again.
  state_ = State::kRunning;
  return Json{{"capabilities", Capabilities(encoding_)}, {"serverInfo", {{"name", "zepbc"}, {"version", Version()}}}};
}

LanguageServer::Reply LanguageServer::Shutdown(const Json&) {
  // Kept apart from the state, because Exit overwrites the state and this fact would be lost.
  shutdownRequested_ = true;
  state_ = State::kShutDown;
  // Drops the pending checks as well, so nothing is published after shutdown.
  documents_.clear();
  return Json(nullptr);
}

void LanguageServer::Initialized(const Json&) {}

void LanguageServer::Exit(const Json&) { state_ = State::kExited; }

void LanguageServer::Ignore(const Json&) {}

void LanguageServer::DidOpen(const Json& params) {
  const Json& item = params.at("textDocument");
  const std::string uri = item.at("uri").get<std::string>();
  std::string text = item.at("text").get<std::string>();
  // Tested before the document is stored. The refusal also removes an earlier document under the
  // same URI.
  if (text.size() > maxDocumentBytes_) return RefuseTooLarge(uri, text.size());
  // Opening a URI that is already open replaces its text and discards its index. The check is due
  // at once, without the settle time used for edits.
  documents_.insert_or_assign(uri, OpenDocument{TextDocument(std::move(text), VersionFrom(item)), now_, std::nullopt});
}

namespace {

// One change of a didChange, read before any is applied.
struct ContentChange {
  std::optional<Range> range;  // none: the whole text
  // Points into the notification's own JSON, so a change must not outlive the parameters it was
  // read from.
  std::string_view text;
};

std::vector<ContentChange> ContentChangesFrom(const Json& params) {
  std::vector<ContentChange> changes;
  for (const Json& change : params.at("contentChanges")) {
    std::optional<Range> range;
    if (change.contains("range")) range = RangeFrom(change.at("range"));
    // get_ref gives the string inside the message; get would return a temporary and leave the view
    // dangling.
    changes.push_back({range, change.at("text").get_ref<const std::string&>()});
  }
  return changes;
}

}  // namespace

void LanguageServer::DidChange(const Json& params) {
  const std::string uri = UriOf(params);
  // Throws for a document that is not open, before anything else is read.
  OpenDocument* document = Find(uri);
  // All of the changes apply, or none: every one is read first, so a malformed one leaves the
  // document as it was (and the refusal is logged) instead of half edited under a stale version.
  const std::vector<ContentChange> changes = ContentChangesFrom(params);
  const Json& identifier = params.at("textDocument");
  // Read before the first edit for the same reason as the changes. Without a version the old one
  // stays.
  const std::int64_t version = identifier.contains("version") ? VersionFrom(identifier) : document->text.Version();
  // The order is binding: each range refers to the text as left by the changes before it.
  for (const ContentChange& change : changes) {
    if (change.range) {
      const LineEdit edit = document->text.Replace(*change.range, change.text, encoding_);
      // An existing index is patched for the replaced lines only; without one there is nothing to
      // maintain, and IndexOf builds it on demand.
      if (document->index) {
        // Built after the edit, so the index sees the new text and line starts. It keeps the
        // index's own target; a changed target is noticed in IndexOf, which then rebuilds.
        const assist::Document after{document->text.ProgramText(), document->index->target(),
                                     document->text.ProgramLineStarts()};
        document->index->Replace(after, static_cast<std::int32_t>(edit.first), static_cast<std::int32_t>(edit.oldCount),
                                 edit.oldProgramLines, static_cast<std::int32_t>(edit.newCount));
      }
    } else {
      document->text.ReplaceAll(std::string(change.text));
      // No line of the old index can be carried over. A ranged change later in the same
      // notification then finds no index and edits the text alone.
      document->index.reset();
    }
    // Tested after each change, so growth stops early. The refusal erases the entry that
    // `document` points to, so the function must return without touching it again.
    if (document->text.Text().size() > maxDocumentBytes_) return RefuseTooLarge(uri, document->text.Text().size());
  }
  document->text.SetVersion(version);
  // Every change moves the due time on, so a check waits for a pause in typing: edits at times t
  // and t + d lead to one check, at t + d plus the settle time, if d is shorter than that.
  document->checkDue = now_ + kChangeSettleTime;
}

void LanguageServer::DidSave(const Json& params) {
  // Saving may have written the settings file beside the program too: check again now.
  Find(UriOf(params))->checkDue = now_;
}

void LanguageServer::DidClose(const Json& params) {
  const std::string uri = UriOf(params);
  // Called only for its exception: closing an unknown document is logged and publishes nothing.
  Find(uri);
  documents_.erase(uri);
  // An empty list makes the client remove the diagnostics it still shows for the document.
  Send(NotificationMessage("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", Json::array()}}));
}

// Looks up an open document and never returns null. The pointer leads into documents_, so it must
// not be used after its entry is erased.
LanguageServer::OpenDocument* LanguageServer::Find(const std::string& uri) {
  const auto found = documents_.find(uri);
  if (found == documents_.end()) throw InvalidParams{"unknown document " + uri};
  return &found->second;
}

// Forgets the document, tells the user and clears its diagnostics. Later requests and changes for
// the URI then fail as "unknown document" until it is opened again. The URI is still read after
// the erase, so callers must pass their own string, not the map's key.
void LanguageServer::RefuseTooLarge(const std::string& uri, std::size_t size) {
  documents_.erase(uri);
  const std::string message = "zepbc lsp: " + uri + " is too large (" + std::to_string(size) +
                              " bytes; at most " + std::to_string(maxDocumentBytes_) + "): not checked";
  log_ << message << '\n';
  Send(NotificationMessage("window/showMessage", {{"type", kMessageTypeError}, {"message", message}}));
  Send(NotificationMessage("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", Json::array()}}));
}

// The earliest due time of all open documents, or nothing when no check is pending.
std::optional<LanguageServer::Clock::time_point> LanguageServer::NextCheckDue() const {
  std::optional<Clock::time_point> next;
  for (const auto& [uri, document] : documents_) {
    if (document.checkDue && (!next || *document.checkDue < *next)) next = document.checkDue;
  }
  return next;
}

void LanguageServer::RunDueChecks(Clock::time_point now) {
  for (auto& [uri, document] : documents_) {
    // A check due exactly now runs, so waking at the time NextCheckDue gave is enough.
    if (!document.checkDue || *document.checkDue > now) continue;
    // Cleared before publishing, so one edit leads to one check.
    document.checkDue.reset();
    Publish(uri, document);
  }
}

void LanguageServer::Publish(const std::string& uri, const OpenDocument& document) {
  // The version tells the client which state of the text the diagnostics belong to, in case it has
  // edited since.
  Send(NotificationMessage("textDocument/publishDiagnostics", {{"uri", uri},
                                                               {"version", document.text.Version()},
                                                               {"diagnostics", DiagnosticsOf(uri, document.text)}}));
}

// Worked out again for each request from the URI and the client's choice rather than stored with
// the document.
language::TargetTerminal LanguageServer::TargetOf(const std::string& uri) const {
  return TargetOfDocument(PathOfFileUri(uri), clientTarget_).target;
}

// Checks the whole program for its target and adds a problem with the settings, if there is one,
// as a diagnostic of the program itself.
Json LanguageServer::DiagnosticsOf(const std::string& uri, const TextDocument& text) const {
  const DocumentTarget target = TargetOfDocument(PathOfFileUri(uri), clientTarget_);
  const FeatureContext context{text, encoding_};
  Json diagnostics = DiagnosticsJson(context, assist::Diagnose({text.ProgramText(), target.target}));
  if (target.settingsError) {
    // Where the program starts, before the compiler's own.
    const std::string& program = text.ProgramText();
    // The length of the first line. For "10 PRINT" followed by a line break this is 8; without a
    // line break find_first_of gives npos, and the minimum picks the program's size, which is 0
    // for an empty program.
    const auto firstLineEnd = static_cast<std::int32_t>(std::min(program.find_first_of("\r\n"), program.size()));
    const assist::Range start{{0, 0}, {0, firstLineEnd}};
    // Goes through the same conversion as the other diagnostics, as a list of one whose only
    // element is taken out.
    diagnostics.insert(diagnostics.begin(), DiagnosticsJson(context, {{start, assist::Severity::kError, *target.settingsError}})[0]);
  }
  return diagnostics;
}

// Gathers what the service needs for one request: the program's text, its target and its line
// starts, along with the open document that holds the index.
LanguageServer::Subject LanguageServer::SubjectOf(const Json& params) {
  const std::string uri = UriOf(params);
  OpenDocument& open = *Find(uri);
  return {open.text, {open.text.ProgramText(), TargetOf(uri), open.text.ProgramLineStarts()}, open};
}

// Returns the document's index, building it on first use or when the target has changed since.
// DidChange keeps it in step with edits, so no other comparison is needed. The reference leads
// into the open document and holds until the next edit or close.
const assist::DocumentIndex& LanguageServer::IndexOf(const Subject& subject) {
  std::optional<assist::DocumentIndex>& index = subject.open.index;
  if (!index || index->target() != subject.service.target) index.emplace(subject.service);
  return *index;
}

LanguageServer::Request LanguageServer::RequestAt(const Json& params) {
  Subject subject = SubjectOf(params);
  const FeatureContext context{subject.text, encoding_};
  // The client's position counts characters in the agreed encoding, the service's counts bytes, so
  // it has to be converted against the current text.
  const assist::Position at = ServicePosition(context, PositionFrom(params.at("position")));
  return {subject, context, at};
}

LanguageServer::Reply LanguageServer::Completion(const Json& params) {
  const Request request = RequestAt(params);
  return CompletionJson(request.context,
                        assist::Complete(request.subject.service, request.at, IndexOf(request.subject)), snippets_);
}

LanguageServer::Reply LanguageServer::SignatureHelp(const Json& params) {
  const Request request = RequestAt(params);
  return SignatureHelpJson(request.context, assist::Signatures(request.subject.service, request.at));
}

LanguageServer::Reply LanguageServer::Hover(const Json& params) {
  const Request request = RequestAt(params);
  return HoverJson(request.context, assist::HoverAt(request.subject.service, request.at));
}

LanguageServer::Reply LanguageServer::Definition(const Json& params) {
  const Request request = RequestAt(params);
  // The locations carry the request's own URI, as definitions are looked for only in this
  // document.
  return LocationsJson(request.context, UriOf(params), assist::Definition(request.subject.service, request.at));
}

LanguageServer::Reply LanguageServer::References(const Json& params) {
  const Request request = RequestAt(params);
  // Without this field the definition is left out of the list.
  const bool withDefinition = params.value("/context/includeDeclaration"_json_pointer, false);
  return LocationsJson(request.context, UriOf(params),
                       assist::References(request.subject.service, request.at, withDefinition));
}

LanguageServer::Reply LanguageServer::DocumentSymbols(const Json& params) {
  const Subject subject = SubjectOf(params);
  // Sent as ready text, since the list grows with the program.
  return Reply::Text(DocumentSymbolsText({subject.text, encoding_}, assist::Symbols(subject.service, IndexOf(subject))));
}

LanguageServer::Reply LanguageServer::FoldingRanges(const Json& params) {
  // The subject is a temporary, but the index lives in the open document, so the reference stays
  // valid while the ranges are read.
  return Reply::Text(FoldingRangesText(assist::FoldingRanges(IndexOf(SubjectOf(params)))));
}

}  // namespace zepbc::lsp
