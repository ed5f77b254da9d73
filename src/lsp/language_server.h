#pragma once

// The language server: the protocol's lifecycle, the open documents and their diagnostics.
// It reads parsed frames and writes message bodies through a sink; the process around it
// (server_loop.h) owns the streams and the waiting, so tests can drive it directly too.

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "assist/document_index.h"
#include "assist/language_service.h"
#include "language/target_terminal.h"
#include "lsp/json_rpc.h"
#include "lsp/language_features.h"
#include "base/message_framing.h"
#include "lsp/text_document.h"

namespace zepbc::lsp {

// The largest document kept: the command line's limit for a program file.
inline constexpr std::size_t kMaxDocumentBytes = 64u << 20;
// Diagnostics follow a change once typing has paused this long: a compile per keystroke
// would flood the client with lists that are stale when they arrive.
inline constexpr std::chrono::milliseconds kChangeSettleTime{300};

using base::MessageSink;

class LanguageServer {
 public:
  using Clock = std::chrono::steady_clock;

  LanguageServer(MessageSink& sink, std::ostream& log, std::size_t maxDocumentBytes = kMaxDocumentBytes)
      : sink_(sink), log_(log), maxDocumentBytes_(maxDocumentBytes) {}

  void HandleFrame(const base::Frame& frame, Clock::time_point now);
  // Publishes the diagnostics of every document whose check is due.
  void RunDueChecks(Clock::time_point now);
  // When the next check falls due; nothing while none is waiting.
  std::optional<Clock::time_point> NextCheckDue() const;

  // After `exit`, or once the client has closed the input.
  bool Finished() const { return state_ == State::kExited; }
  void InputClosed() { state_ = State::kExited; }
  // 0 when `shutdown` came before the end, 1 otherwise.
  int ExitStatus() const { return shutdownRequested_ ? 0 : 1; }

 private:
  enum class State { kWaitingForInitialize, kRunning, kShutDown, kExited };

  struct OpenDocument {
    TextDocument text;
    std::optional<Clock::time_point> checkDue;
    // What the service keeps of the text between edits: made at the first request that needs
    // it (for the target of that request), then updated by each edit's lines.
    std::optional<assist::DocumentIndex> index;
  };

  // A request's result: a value, or for the long lists JSON text written directly.
  struct Reply {
    Reply(Json result) : value(std::move(result)) {}  // NOLINT(google-explicit-constructor)
    static Reply Text(std::string text) {
      Reply reply(Json{});
      reply.text = std::move(text);
      return reply;
    }
    Json value;
    std::optional<std::string> text;
  };
  using RequestHandler = Reply (LanguageServer::*)(const Json& params);
  using NotificationHandler = void (LanguageServer::*)(const Json& params);
  struct RequestRow {
    std::string_view method;
    RequestHandler handle;
  };
  struct NotificationRow {
    std::string_view method;
    NotificationHandler handle;
  };
  static const RequestRow kRequests[];
  static const NotificationRow kNotifications[];

  void HandleMessage(const Json& message);
  void HandleRequest(const Json& message);
  void HandleNotification(const Json& message);
  void Send(const Json& message);

  Reply Initialize(const Json& params);
  Reply Shutdown(const Json& params);
  Reply Completion(const Json& params);
  Reply SignatureHelp(const Json& params);
  Reply Hover(const Json& params);
  Reply Definition(const Json& params);
  Reply References(const Json& params);
  Reply DocumentSymbols(const Json& params);
  Reply FoldingRanges(const Json& params);
  void Initialized(const Json& params);
  void Exit(const Json& params);
  void DidOpen(const Json& params);
  void DidChange(const Json& params);
  void DidSave(const Json& params);
  void DidClose(const Json& params);
  void Ignore(const Json& params);

  OpenDocument* Find(const std::string& uri);
  // The document a request names, as the language service reads it.
  struct Subject {
    const TextDocument& text;
    assist::Document service;
    OpenDocument& open;
  };
  Subject SubjectOf(const Json& params);
  // The document and the position a request names, as the service counts them.
  struct Request {
    Subject subject;
    FeatureContext context;
    assist::Position at;
  };
  Request RequestAt(const Json& params);
  // The subject's index, made or made again when there is none for its target.
  static const assist::DocumentIndex& IndexOf(const Subject& subject);
  // Closes a document that grew beyond the limit, telling the user why.
  void RefuseTooLarge(const std::string& uri, std::size_t size);
  void Publish(const std::string& uri, const OpenDocument& document);
  Json DiagnosticsOf(const std::string& uri, const TextDocument& text) const;
  language::TargetTerminal TargetOf(const std::string& uri) const;

  MessageSink& sink_;
  std::ostream& log_;
  std::size_t maxDocumentBytes_;
  State state_ = State::kWaitingForInitialize;
  bool shutdownRequested_ = false;
  PositionEncoding encoding_ = PositionEncoding::kUtf16;
  std::optional<language::TargetTerminal> clientTarget_;  // initializationOptions.target
  bool snippets_ = false;  // the client inserts completion snippets
  std::map<std::string, OpenDocument> documents_;
  Clock::time_point now_{};
};

// Thrown by a handler whose parameters are missing or mistyped, or name an unknown document.
struct InvalidParams {
  std::string message;
};

}  // namespace zepbc::lsp
