/*
 * Turns Debug Adapter Protocol messages into calls on one debugger, and the debugger's progress
 * into responses and events. A request is parsed, looked up in a table and passed to a member
 * function that returns the response body or throws. Events raised on the way wait in
 * afterResponse_ and leave after the response, while RunSlice advances a running program and sends
 * what that produces. A launched program starts once both launch and configurationDone have
 * arrived, in either order. Breakpoints and launch arguments are remembered here, because a
 * restart builds a new debugger.
 */
#include "dap/debug_adapter.h"

#include <algorithm>
#include <filesystem>

#include "base/latin1_text.h"
#include "simulator/session.h"
#include "simulator/transcript.h"

namespace zepbc::dap {

namespace {

using debugger::DebugState;
using debugger::StopReason;

// A request that cannot be done: its error response says why.
struct RequestFailure {
  std::string message;
};

// Scopes are references 1 to 6; arrays, rows and files get theirs above this.
constexpr int kScopeReferences = 100;

struct StopReasonRow {
  StopReason reason;
  std::string_view name;
};
constexpr StopReasonRow kStopReasons[] = {
    {StopReason::kEntry, "entry"}, {StopReason::kBreakpoint, "breakpoint"}, {StopReason::kStep, "step"},
    {StopReason::kPause, "pause"}, {StopReason::kException, "exception"},
};

// The found row is dereferenced without a test for the end, so a new StopReason needs a row in
// kStopReasons first.
std::string_view NameOf(StopReason reason) {
  return std::ranges::find(kStopReasons, reason, &StopReasonRow::reason)->name;
}

// A non-empty result ends in a line feed, so the next output starts on its own line; empty text
// stays empty.
std::string WithLineFeeds(std::string text) {
  std::string lines = simulator::TakeTranscriptText(text, true);
  if (!lines.empty() && lines.back() != '\n') lines += '\n';
  return lines;
}

// Resolving links and dot segments lets a relative launch path match the absolute path a client
// sends for the same file. The error_code form reports a path that cannot be resolved without
// throwing a filesystem error.
bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

// A field of a client's message that should be a string; "" when it is absent or is not one.
std::string StringField(const Json& message, const char* name) {
  // Json::value() would throw on a field of the wrong type; this does not, so HandleFrame can use
  // it before it knows that the message is a request.
  const auto found = message.find(name);
  return found != message.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// An optional count or index of a request: absent is 0.
std::size_t CountArgument(const Json& arguments, const char* name) {
  // The parser stores integers of 0 or more as unsigned, so -1 and 1.5 both fail this test and are
  // refused, while an explicit null counts as absent.
  const auto found = arguments.find(name);
  if (found == arguments.end() || found->is_null()) return 0;
  if (!found->is_number_unsigned()) throw RequestFailure{std::string(name) + ": not a number of 0 or more"};
  return found->get<std::size_t>();
}

// Each flag makes the client send a request or a breakpoint field that the handlers here read, so
// a flag and its handler must change together. The filter's id comes back in
// setExceptionBreakpoints and is compared there with the same constant.
Json Capabilities() {
  return {
      {"supportsConfigurationDoneRequest", true},
      {"supportsConditionalBreakpoints", true},
      {"supportsHitConditionalBreakpoints", true},
      {"supportsLogPoints", true},
      {"supportsEvaluateForHovers", true},
      {"supportsSetVariable", true},
      {"supportsRestartRequest", true},
      {"supportsTerminateRequest", true},
      {"supportsExceptionInfoRequest", true},
      {"exceptionBreakpointFilters",
       Json::array({{{"filter", kRuntimeErrorFilter},
                     {"label", "Runtime errors"},
                     {"description", "Stop where a runtime error (Overflow, Division by zero ...) ends the program"},
                     {"default", true}}})},
  };
}

}  // namespace

// The last column is needsProgram. Handlers marked true dereference debugger_ without a test and
// rely on HandleRequest to refuse them while it is null; those marked false either do without a
// program or test debugger_ themselves.
const DebugAdapter::RequestRow DebugAdapter::kRequests[] = {
    {"initialize", &DebugAdapter::Initialize, false},
    {"launch", &DebugAdapter::LaunchRequest, false},
    {"configurationDone", &DebugAdapter::ConfigurationDone, false},
    {"setBreakpoints", &DebugAdapter::SetBreakpoints, false},
    {"setExceptionBreakpoints", &DebugAdapter::SetExceptionBreakpoints, false},
    {"threads", &DebugAdapter::Threads, false},
    {"disconnect", &DebugAdapter::Disconnect, false},
    {"stackTrace", &DebugAdapter::StackTrace, true},
    {"scopes", &DebugAdapter::Scopes, true},
    {"variables", &DebugAdapter::Variables, true},
    {"setVariable", &DebugAdapter::SetVariable, true},
    {"evaluate", &DebugAdapter::Evaluate, true},
    {"exceptionInfo", &DebugAdapter::ExceptionInfo, true},
    {"continue", &DebugAdapter::Continue, true},
    {"next", &DebugAdapter::Next, true},
    {"stepIn", &DebugAdapter::StepIn, true},
    {"stepOut", &DebugAdapter::StepOut, true},
    {"pause", &DebugAdapter::Pause, true},
    {"terminate", &DebugAdapter::Terminate, true},
    {"restart", &DebugAdapter::Restart, true},
};

DebugAdapter::DebugAdapter(base::MessageSink& sink, std::ostream& log) : sink_(sink), log_(log) {}
DebugAdapter::~DebugAdapter() = default;

void DebugAdapter::HandleFrame(const base::Frame& frame) {
  // A framing error leaves no request number to answer, so it is only logged.
  if (frame.error) {
    log_ << "zepbc debug: " << *frame.error << '\n';
    return;
  }
  // With exceptions turned off, bad JSON gives a discarded value, and a broken message costs one
  // log line instead of unwinding the adapter loop.
  const Json message = Json::parse(frame.body, nullptr, false);
  if (message.is_discarded() || !message.is_object()) {
    log_ << "zepbc debug: a message that is not a JSON object\n";
    return;
  }
  const std::string type = StringField(message, "type");
  if (type == "request" && message.contains("command") && message["command"].is_string()) {
    HandleRequest(message);
    return;
  }
  log_ << "zepbc debug: a message that is not a request\n";
  // A numbered message gets a failed response so that its sender does not wait in vain. A stray
  // response is not answered, since nothing waits for a reply to it.
  if (message.contains("seq") && message["seq"].is_number_integer() && type != "response") {
    Send({{"type", "response"}, {"request_seq", message["seq"]}, {"success", false}, {"command", ""},
          {"message", "not a request"}});
  }
}

void DebugAdapter::HandleRequest(const Json& request) {
  const std::string command = request["command"].get<std::string>();
  // A missing or non-integer number becomes 0, so that the request is still answered.
  const Json seq = request.contains("seq") && request["seq"].is_number_integer() ? request["seq"] : Json(0);
  Json response = {{"type", "response"}, {"request_seq", seq}, {"command", command}, {"success", true}};
  // Turns the prepared success response into a failure. The text goes into the short message as
  // well as the structured error, whichever of them the client displays.
  const auto fail = [&](const std::string& message) {
    response["success"] = false;
    response["message"] = message;
    response["body"] = {{"error", {{"id", 1}, {"format", message}, {"showUser", true}}}};
  };
  const auto row = std::ranges::find(kRequests, command, &RequestRow::command);
  const Json arguments = request.contains("arguments") ? request["arguments"] : Json::object();
  // The order of the tests matters: row may be dereferenced only after the end is ruled out, and
  // an unknown command is reported as such even before initialize.
  if (row == std::end(kRequests)) {
    fail("unknown request " + command);
  } else if (!initialized_ && command != "initialize") {
    fail("the adapter is not initialized");
  } else if (row->needsProgram && !debugger_) {
    fail("no program is launched");
  } else {
    try {
      // Handlers call find() and value() on their arguments, and value() throws on null, so null
      // becomes an empty object. Other wrong types end in the Json::exception branch. A null
      // result means a response without a body.
      Json body = (this->*row->handle)(arguments.is_null() ? Json::object() : arguments);
      if (!body.is_null()) response["body"] = std::move(body);
    } catch (const RequestFailure& failure) {
      // Events queued before the throw would report work that failed, so they are dropped. A
      // handler whose events must survive its failure has to send them itself before throwing, as
      // LaunchRequest does.
      afterResponse_.clear();
      fail(failure.message);
    } catch (const Json::exception& error) {
      afterResponse_.clear();
      fail(command + ": bad arguments (" + error.what() + ")");
    } catch (const std::exception& error) {
      // Whatever else fails is this request's failure only; the adapter goes on.
      afterResponse_.clear();
      log_ << "zepbc debug: " << command << ": " << error.what() << '\n';
      fail(error.what());
    }
  }
  // The response goes first and the queued events follow: the client learns that its pause
  // succeeded before it sees the stopped event.
  Send(std::move(response));
  std::vector<Json> events = std::move(afterResponse_);
  // A moved-from vector has no guaranteed content; clearing it makes sure no event is sent twice.
  afterResponse_.clear();
  for (Json& event : events) Send(std::move(event));
}

// Numbers are given here and not when an event is queued, so they rise in the order of sending: a
// response numbered 7 is followed by its first event as 8. Bytes that are not valid UTF-8 are
// replaced, where the default of dump() would throw.
void DebugAdapter::Send(Json message) {
  message["seq"] = seq_++;
  sink_.Send(message.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Despite its name this only queues. The event leaves when HandleRequest, RunSlice or a failing
// LaunchRequest empties afterResponse_.
void DebugAdapter::SendEvent(std::string_view event, Json body) {
  Json message = {{"type", "event"}, {"event", event}, {"body", std::move(body)}};
  afterResponse_.push_back(std::move(message));
}

// Expects Latin-1 text: the byte 0xE9 leaves as the UTF-8 pair 0xC3 0xA9. Text that is already
// UTF-8 would be encoded twice.
void DebugAdapter::SendOutput(std::string_view category, std::string_view text) {
  SendEvent("output", {{"category", category}, {"output", base::Latin1ToUtf8(text)}});
}

// Advances the program by a bounded number of steps, so that the loop soon gets back to reading
// requests. No response is pending here, and the events are sent at once.
void DebugAdapter::RunSlice() {
  if (!debugger_ || debugger_->state() != DebugState::kRunning) return;
  Publish(debugger_->Advance(simulator::kStepsPerSlice));
  std::vector<Json> events = std::move(afterResponse_);
  afterResponse_.clear();
  for (Json& event : events) Send(std::move(event));
}

int DebugAdapter::WaitTimeoutMs() const {
  // While nothing runs, only a request can change the state, so there is no time limit to give; -1
  // stands for that.
  if (!debugger_ || debugger_->state() != DebugState::kRunning) return -1;
  return static_cast<int>(debugger_->WaitRemaining().count());
}

// Queues events in the order the client must see them: output and log lines before the stop or
// exit they led up to, and exited before terminated.
void DebugAdapter::Publish(const debugger::Progress& progress) {
  if (!progress.output.empty()) SendOutput("stdout", progress.output);
  for (const std::string& log : progress.logs) SendOutput("console", log + "\n");
  // The line typed after this notice arrives as an evaluate request with the context "repl", which
  // Evaluate hands to the program as input.
  if (progress.startedWaiting) {
    SendOutput("console", "The program waits for input at line " + std::to_string(debugger_->CurrentLine()) +
                              ": type the line in the debug console.\n");
  }
  if (progress.stop) {
    // References to arrays, rows and files last only until the next stop. Clearing the list makes
    // the numbers start at 101 again, so a client must ask for variables anew after each stop.
    references_.clear();
    Json body = {{"reason", NameOf(progress.stop->reason)}, {"threadId", kThreadId}, {"allThreadsStopped", true}};
    if (!progress.stop->breakpointIds.empty()) body["hitBreakpointIds"] = progress.stop->breakpointIds;
    if (progress.stop->reason == StopReason::kException) {
      body["description"] = "Runtime error: " + progress.stop->text + " at line " + std::to_string(progress.stop->line);
      body["text"] = progress.stop->text;
    }
    SendEvent("stopped", std::move(body));
  }
  if (progress.exit) {
    if (!progress.exit->report.empty()) SendOutput("stderr", progress.exit->report);
    SendEvent("exited", {{"exitCode", progress.exit->status}});
    // ended_ limits terminated to one per launch: Terminate may have sent it already, and Launch
    // resets the flag for the next run.
    if (!ended_) SendEvent("terminated");
    ended_ = true;
  }
}

Json DebugAdapter::Initialize(const Json& arguments) {
  if (initialized_) throw RequestFailure{"the adapter is already initialized"};
  initialized_ = true;
  // 0 for a client whose lines start at 1, which is also assumed when the argument is absent, and
  // 1 for a client whose lines start at 0.
  lineBase_ = arguments.value("linesStartAt1", true) ? 0 : 1;
  return Capabilities();
}

// Loads a program and puts it into debugger_ without starting it; LaunchRequest and Restart decide
// when StartRun follows. If loading fails, an earlier debugger_ stays as it was. If the data files
// are refused, debugger_ ends up null and requests that need a program are turned down.
base::Status DebugAdapter::Launch(const LaunchArguments& arguments) {
  base::Result<LaunchedProgram, LaunchFailure> launched = LoadLaunch(arguments);
  if (!launched.ok()) {
    // Compile errors are a listing of possibly several lines, so they also go to the output; other
    // failures appear only in the response.
    if (launched.failure().compileErrors) SendOutput("stderr", WithLineFeeds(launched.failure().message));
    return base::Failure{launched.failure().compileErrors ? WithLineFeeds(launched.failure().message)
                                                          : launched.failure().message};
  }
  debugger_ = std::make_unique<debugger::Debugger>(std::move(launched->program), std::move(launched->setup));
  // Data files that cannot be used end the launch before the program starts, as zepbc run
  // refuses them.
  if (const simulator::SimulationFiles& files = debugger_->machine().devices().files; !files.loaded()) {
    // The text is copied because the files belong to the debugger that the next line destroys.
    const std::string refused = *files.failure();
    debugger_.reset();
    SendOutput("stderr", refused + "\n");
    return base::Failure{refused};
  }
  debugger_->SetStepLimit(arguments.maxSteps);
  debugger_->machine().devices().input.AddStream(launched->input);
  // Must be set before ApplyBreakpoints, which reads noDebug from it. It changes only on success,
  // so a restart that fails to load keeps the previous arguments.
  launch_ = arguments;
  ended_ = false;
  references_.clear();
  // The new debugger knows no breakpoints yet; this hands it the ones remembered from before,
  // which is how they survive a restart.
  ApplyBreakpoints();
  return {};
}

Json DebugAdapter::LaunchRequest(const Json& arguments) {
  if (debugger_) throw RequestFailure{"a program is already launched"};
  const base::Result<LaunchArguments> parsed = LaunchArgumentsFrom(arguments);
  if (!parsed.ok()) throw RequestFailure{parsed.message()};
  const base::Status launched = Launch(*parsed);
  if (!launched.ok()) {
    // The listing's output event goes out before the failed response.
    std::vector<Json> events = std::move(afterResponse_);
    afterResponse_.clear();
    for (Json& event : events) Send(std::move(event));
    throw RequestFailure{launched.message()};
  }
  // Breakpoints can be set from now on.
  SendEvent("initialized");
  // If configurationDone came first, it found no program to start, so the start falls to this
  // request.
  if (configured_) StartRun();
  return nullptr;
}

void DebugAdapter::StartRun() {
  // noDebug outweighs stopOnEntry. In the other branch the program is advanced by later RunSlice
  // calls, after the response has gone out.
  if (launch_->stopOnEntry && !launch_->noDebug) {
    Publish(debugger_->StopOnEntry());
  } else {
    debugger_->Continue();
  }
}

Json DebugAdapter::ConfigurationDone(const Json&) {
  // A second configurationDone would call StartRun again and could set a stopped program running,
  // so it is refused.
  if (configured_) throw RequestFailure{"the configuration is already done"};
  configured_ = true;
  if (debugger_) StartRun();
  return nullptr;
}

// Needs a debugger_. With noDebug the debugger gets an empty list while breakpoints_ keeps the
// client's, so a later restart without noDebug has them again.
void DebugAdapter::ApplyBreakpoints() {
  const bool noDebug = launch_ && launch_->noDebug;
  debugger_->SetBreakpoints(noDebug ? std::vector<debugger::BreakpointRequest>() : breakpoints_);
  debugger_->SetStopOnRuntimeErrors(stopOnErrors_ && !noDebug);
}

// Returns null when an object program has no .bas file beside it; StackTrace then leaves the
// source out of its frames.
Json DebugAdapter::SourceOfProgram() const {
  std::filesystem::path source = launch_->program;
  // An object program shows the program it was compiled from, when that is beside it.
  if (!debugger_->program().hasSource) {
    source.replace_extension(".bas");
    std::error_code error;
    if (!std::filesystem::is_regular_file(source, error)) return nullptr;
  }
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(source, error);
  return {{"name", source.filename().string()}, {"path", (error ? source : absolute).string()}};
}

// Reads the requests before anything is changed, so a malformed list throws and leaves the earlier
// breakpoints in force. The plain "lines" list counts only when "breakpoints" is absent.
Json DebugAdapter::SetBreakpoints(const Json& arguments) {
  std::vector<debugger::BreakpointRequest> requested;
  if (const auto list = arguments.find("breakpoints"); list != arguments.end()) {
    for (const Json& breakpoint : *list) {
      // Only the line is required. Condition and log message are converted because the program's
      // own text is Latin-1.
      requested.push_back({.line = OwnLine(breakpoint.at("line").get<int>()),
                       .condition = base::Utf8ToLatin1(breakpoint.value("condition", "")),
                       .hitCondition = breakpoint.value("hitCondition", ""),
                       .logMessage = base::Utf8ToLatin1(breakpoint.value("logMessage", ""))});
    }
  } else if (const auto lines = arguments.find("lines"); lines != arguments.end()) {
    for (const Json& line : *lines) requested.push_back({.line = OwnLine(line.get<int>())});
  }
  const Json& source = arguments.at("source");
  const std::string path = source.value("path", "");
  Json shown = Json::array();
  // Another file's breakpoints are not this program's: they stay unverified and change nothing.
  if (!debugger_ || (!path.empty() && launch_ && !SamePath(path, launch_->program) &&
                     !SamePath(path, std::filesystem::path(launch_->program).replace_extension(".bas")))) {
    // This branch also answers while no program is launched. The request is then not remembered,
    // so a client has to send its breakpoints after the initialized event.
    for (const debugger::BreakpointRequest& wanted : requested) {
      shown.push_back({{"verified", false}, {"line", ClientLine(wanted.line)}, {"message", "Not the program being debugged."}});
    }
    return {{"breakpoints", shown}};
  }
  // The new list replaces the old one as a whole; an empty list removes the breakpoints.
  breakpoints_ = requested;
  const bool noDebug = launch_->noDebug;
  const std::vector<debugger::Breakpoint> set = debugger_->SetBreakpoints(noDebug ? std::vector<debugger::BreakpointRequest>() : requested);
  const std::vector<debugger::Breakpoint> checked = noDebug ? std::vector<debugger::Breakpoint>() : set;
  // The client matches rows to its requests by position, so there is one row for each request.
  // With noDebug, checked is empty and the rows stay unverified. Otherwise the debugger's line is
  // reported, which may differ from the requested one.
  for (std::size_t i = 0; i < requested.size(); ++i) {
    Json row = {{"verified", false}, {"line", ClientLine(requested[i].line)}};
    if (i < checked.size()) {
      row = {{"id", checked[i].id}, {"verified", checked[i].verified}, {"line", ClientLine(checked[i].line)}};
      if (!checked[i].message.empty()) row["message"] = checked[i].message;
    }
    row["source"] = source;
    shown.push_back(std::move(row));
  }
  return {{"breakpoints", shown}};
}

Json DebugAdapter::SetExceptionBreakpoints(const Json& arguments) {
  const Json& filters = arguments.at("filters");
  // The list replaces the earlier choice, so an empty one turns stopping off. Before a launch it
  // is only remembered, and Launch applies it.
  stopOnErrors_ = std::ranges::any_of(filters, [](const Json& filter) { return filter.get<std::string>() == kRuntimeErrorFilter; });
  if (debugger_) ApplyBreakpoints();
  return nullptr;
}

Json DebugAdapter::Threads(const Json&) {
  return {{"threads", Json::array({{{"id", kThreadId}, {"name", "program"}}})}};
}

Json DebugAdapter::StackTrace(const Json& arguments) {
  const std::vector<debugger::Frame> frames = debugger_->StackTrace();
  const std::size_t start = CountArgument(arguments, "startFrame");
  const std::size_t levels = CountArgument(arguments, "levels");
  Json shown = Json::array();
  const Json source = SourceOfProgram();
  // levels 0 means no limit. With 5 frames, startFrame 1 and levels 2 give frames 1 and 2, and
  // totalFrames still says 5 so that the client can ask for the rest.
  for (std::size_t i = start; i < frames.size() && (levels == 0 || i < start + levels); ++i) {
    Json frame = {{"id", frames[i].id}, {"name", frames[i].name}, {"line", ClientLine(frames[i].line)}, {"column", 1}};
    if (!source.is_null()) frame["source"] = source;
    shown.push_back(std::move(frame));
  }
  return {{"stackFrames", shown}, {"totalFrames", frames.size()}};
}

// The reference is the index in kScopeKinds plus 1, as 0 means "nothing to expand"; Variables
// subtracts the 1 again.
Json DebugAdapter::Scopes(const Json&) {
  Json scopes = Json::array();
  for (std::size_t i = 0; i < std::size(debugger::kScopeKinds); ++i) {
    scopes.push_back({{"name", debugger::ScopeName(debugger::kScopeKinds[i])},
                      {"variablesReference", i + 1},
                      {"expensive", false}});
  }
  return {{"scopes", scopes}};
}

// The first path gets 101 whether it is new (100 + size 1) or found again (100 + 1 + index 0). The
// same path thus keeps its number until Publish clears the list.
int DebugAdapter::ReferenceOf(std::string path) {
  const auto found = std::ranges::find(references_, path);
  if (found != references_.end()) return kScopeReferences + 1 + static_cast<int>(found - references_.begin());
  references_.push_back(std::move(path));
  return kScopeReferences + static_cast<int>(references_.size());
}

Json DebugAdapter::VariableRow(const debugger::VariableView& view) {
  Json row = {{"name", base::Latin1ToUtf8(view.name)}, {"value", base::Latin1ToUtf8(view.value)}, {"variablesReference", 0}};
  if (!view.type.empty()) row["type"] = view.type;
  if (view.elementCount > 0) {
    // The unconverted name is stored as the path, because Elements later receives it and works on
    // Latin-1 text.
    row["variablesReference"] = ReferenceOf(view.name);
    row["indexedVariables"] = view.elementCount;
  }
  return row;
}

Json DebugAdapter::Variables(const Json& arguments) {
  const int reference = arguments.at("variablesReference").get<int>();
  const std::size_t start = CountArgument(arguments, "start");
  const std::size_t count = CountArgument(arguments, "count");
  std::vector<debugger::VariableView> views;
  // Scope numbers and stored paths use separate ranges: 101 leads to references_[0]. Numbers
  // between the ranges or past the list, such as those from before a stop, are refused. start and
  // count apply only to elements.
  if (reference >= 1 && reference <= static_cast<int>(std::size(debugger::kScopeKinds))) {
    views = debugger_->Variables(debugger::kScopeKinds[static_cast<std::size_t>(reference - 1)]);
  } else if (reference > kScopeReferences && reference <= kScopeReferences + static_cast<int>(references_.size())) {
    views = debugger_->Elements(references_[static_cast<std::size_t>(reference - kScopeReferences - 1)], start, count);
  } else {
    throw RequestFailure{"no variables with reference " + std::to_string(reference)};
  }
  Json rows = Json::array();
  for (const debugger::VariableView& view : views) rows.push_back(VariableRow(view));
  return {{"variables", rows}};
}

Json DebugAdapter::SetVariable(const Json& arguments) {
  const int reference = arguments.at("variablesReference").get<int>();
  // The reference only decides whether setting is allowed, which the last two scopes do not
  // permit; the name alone picks the target.
  const bool isVariable = (reference >= 1 && reference <= 4) || reference > kScopeReferences;
  if (!isVariable) throw RequestFailure{"Only variables and array elements can be set."};
  const base::Result<debugger::Evaluation> set = debugger_->SetVariable(
      base::Utf8ToLatin1(arguments.at("name").get<std::string>()), base::Utf8ToLatin1(arguments.at("value").get<std::string>()));
  if (!set.ok()) throw RequestFailure{set.message()};
  // The reply carries the value as the debugger shows it, which need not be the text the user
  // typed.
  return {{"value", base::Latin1ToUtf8(set->shown)}, {"variablesReference", 0}};
}

// Tries three meanings in turn: input for a waiting program, something with elements to expand,
// and last an expression to compute.
Json DebugAdapter::Evaluate(const Json& arguments) {
  // The client's text is UTF-8; the program's bytes are Latin-1.
  const std::string expression = base::Utf8ToLatin1(arguments.at("expression").get<std::string>());
  // A program waiting for input takes the console's line as its input.
  if (arguments.value("context", "") == "repl" && debugger_->machine().status() == simulator::RunStatus::kWaitingForInput) {
    // The line is data for the program, not an expression, so the result is empty.
    debugger_->AddInput(expression);
    return {{"result", ""}, {"variablesReference", 0}};
  }
  // Asking for a single element is enough to learn whether the text names something expandable.
  // The result then repeats the name and gives a reference through which Variables lists the
  // elements.
  if (const std::vector<debugger::VariableView> elements = debugger_->Elements(expression, 0, 1); !elements.empty()) {
    return {{"result", base::Latin1ToUtf8(expression)}, {"variablesReference", ReferenceOf(expression)}};
  }
  const base::Result<debugger::Evaluation> value = debugger_->Evaluate(expression);
  if (!value.ok()) throw RequestFailure{base::Latin1ToUtf8(value.message())};
  return {{"result", base::Latin1ToUtf8(value->shown)}, {"variablesReference", 0}};
}

Json DebugAdapter::ExceptionInfo(const Json&) {
  const simulator::Machine& machine = debugger_->machine();
  // The error text and line mean something only in the error state, so the status is tested first.
  if (machine.status() != simulator::RunStatus::kError) throw RequestFailure{"the program has no runtime error"};
  return {{"exceptionId", kRuntimeErrorFilter},
          {"description", "Runtime error: " + machine.error() + " at line " + std::to_string(machine.errorLine())},
          {"breakMode", "always"}};
}

Json DebugAdapter::Continue(const Json&) {
  debugger_->Continue();
  return {{"allThreadsContinued", true}};
}

Json DebugAdapter::Next(const Json&) {
  // The three step requests produce no event here; the resulting stop is published by a later
  // RunSlice.
  debugger_->Next();
  return nullptr;
}

Json DebugAdapter::StepIn(const Json&) {
  debugger_->StepIn();
  return nullptr;
}

Json DebugAdapter::StepOut(const Json&) {
  debugger_->StepOut();
  return nullptr;
}

Json DebugAdapter::Pause(const Json&) {
  // Unlike a step, a pause reports its progress at once, and its events follow this response.
  Publish(debugger_->Pause());
  return nullptr;
}

Json DebugAdapter::Terminate(const Json&) {
  debugger_->Terminate();
  // Setting ended_ keeps Publish from sending a second terminated if an exit is reported later.
  // debugger_ stays, so a restart is still accepted.
  if (!ended_) SendEvent("terminated");
  ended_ = true;
  return nullptr;
}

Json DebugAdapter::Disconnect(const Json&) {
  // Only sets a flag, so that HandleRequest can still send the response before the serving loop
  // ends.
  finished_ = true;
  return nullptr;
}

Json DebugAdapter::Restart(const Json& arguments) {
  LaunchArguments again = *launch_;
  // A client may send changed launch arguments with the restart; they replace the old ones
  // entirely and are not merged. Without them the last successful launch is repeated.
  if (const auto changed = arguments.find("arguments"); changed != arguments.end() && changed->is_object()) {
    const base::Result<LaunchArguments> parsed = LaunchArgumentsFrom(*changed);
    if (!parsed.ok()) throw RequestFailure{parsed.message()};
    again = *parsed;
  }
  const base::Status launched = Launch(again);
  if (!launched.ok()) throw RequestFailure{launched.message()};
  // Starts directly: no initialized event is sent and no configurationDone awaited, as the
  // remembered breakpoints are already applied by Launch.
  StartRun();
  return nullptr;
}

}  // namespace zepbc::dap
