#pragma once

// The Debug Adapter Protocol over the debugger core: a thin translation of requests into
// Debugger calls and of what the run produced into events. It reads parsed frames and writes
// message bodies through a sink; the process around it (adapter_loop.h) owns the streams and
// the waiting, so tests and the fuzz target drive it directly too.

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/message_framing.h"
#include "dap/launch.h"
#include "debugger/debugger.h"

namespace zepbc::dap {

// The one thread the protocol is told about: the program.
inline constexpr int kThreadId = 1;
// The exception filter of runtime errors.
inline constexpr std::string_view kRuntimeErrorFilter = "runtime";

class DebugAdapter {
 public:
  DebugAdapter(base::MessageSink& sink, std::ostream& log);
  ~DebugAdapter();

  void HandleFrame(const base::Frame& frame);
  // Runs one slice of the program while it runs, and sends what came of it.
  void RunSlice();
  // How long the caller may wait for the next request: 0 while the program runs, the rest of
  // a WAIT it is in, -1 (without end) otherwise.
  int WaitTimeoutMs() const;

  // After `disconnect`, or once the client has closed the input.
  bool Finished() const { return finished_; }
  void InputClosed() { finished_ = true; }

 private:
  using Handler = Json (DebugAdapter::*)(const Json& arguments);
  struct RequestRow {
    std::string_view command;
    Handler handle;
    bool needsProgram;  // answered with an error before a successful launch
  };
  static const RequestRow kRequests[];

  void HandleRequest(const Json& request);
  void Send(Json message);
  void SendEvent(std::string_view event, Json body = Json::object());
  void SendOutput(std::string_view category, std::string_view text);
  // Sends the events of what the run produced.
  void Publish(const debugger::Progress& progress);
  void StartRun();
  base::Status Launch(const LaunchArguments& arguments);
  void ApplyBreakpoints();
  int ClientLine(int line) const { return line - lineBase_; }
  int OwnLine(int clientLine) const { return clientLine + lineBase_; }
  Json SourceOfProgram() const;
  int ReferenceOf(std::string path);
  Json VariableRow(const debugger::VariableView& view);

  Json Initialize(const Json& arguments);
  Json LaunchRequest(const Json& arguments);
  Json ConfigurationDone(const Json& arguments);
  Json SetBreakpoints(const Json& arguments);
  Json SetExceptionBreakpoints(const Json& arguments);
  Json Threads(const Json& arguments);
  Json StackTrace(const Json& arguments);
  Json Scopes(const Json& arguments);
  Json Variables(const Json& arguments);
  Json SetVariable(const Json& arguments);
  Json Evaluate(const Json& arguments);
  Json ExceptionInfo(const Json& arguments);
  Json Continue(const Json& arguments);
  Json Next(const Json& arguments);
  Json StepIn(const Json& arguments);
  Json StepOut(const Json& arguments);
  Json Pause(const Json& arguments);
  Json Terminate(const Json& arguments);
  Json Disconnect(const Json& arguments);
  Json Restart(const Json& arguments);

  base::MessageSink& sink_;
  std::ostream& log_;
  int seq_ = 1;
  int lineBase_ = 0;  // 1 when the client counts lines from 0
  bool initialized_ = false;
  bool configured_ = false;
  bool finished_ = false;
  std::optional<LaunchArguments> launch_;
  std::unique_ptr<debugger::Debugger> debugger_;
  std::vector<debugger::BreakpointRequest> breakpoints_;  // as the client set them, for a restart
  bool stopOnErrors_ = true;
  bool ended_ = false;  // terminated has been sent
  std::vector<Json> afterResponse_;  // events that must follow the response being made
  std::vector<std::string> references_;  // variablesReference kScopeReferences + 1 + i names these
};

}  // namespace zepbc::dap
