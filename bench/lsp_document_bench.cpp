// The language server on big documents (1, 16 and 64 MiB): what opening one costs, what one
// keystroke (an incremental didChange) costs, and the memory the server holds for it, as
// bytes per byte of the document; then one keystroke with the requests an editor sends after
// it. The check after a pause is measured apart: it compiles the whole program by nature.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>

#include "generated_program.h"
#include "lsp/language_server.h"

namespace {

using zepbc::lsp::Json;
using zepbc::lsp::LanguageServer;

constexpr std::string_view kUri = "untitled:big";

// Drops what the server sends: only its work is measured.
class NullSink final : public zepbc::lsp::MessageSink {
 public:
  void Send(const std::string&) override {}
};

// Bytes the allocator has handed out and not taken back.
std::size_t HeapInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
}

double PeakRssMiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A program of `mebibytes` MiB, a little less at the server's 64 MiB limit so that typing
// does not take it beyond.
std::string ProgramOf(std::int64_t mebibytes) {
  const std::size_t bytes = (static_cast<std::size_t>(mebibytes) << 20) - 1024;
  std::string text;
  text.reserve(bytes + 256);
  for (int unit = 0; text.size() < bytes; ++unit) text += zepbc::bench::GeneratedUnit(unit);
  text.resize(bytes);
  return text;
}

struct Server {
  NullSink sink;
  std::ostringstream log;
  LanguageServer server{sink, log};
  LanguageServer::Clock::time_point now = LanguageServer::Clock::now();

  void Handle(const std::string& body) { server.HandleFrame({body, std::nullopt}, now); }
};

std::string Message(const std::string& method, Json params) {
  return Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}.dump();
}

std::string OpenMessage(const std::string& text) {
  return Message("textDocument/didOpen",
                 {{"textDocument", {{"uri", kUri}, {"languageId", "zepbc-basic"}, {"version", 1}, {"text", text}}}});
}

// One character typed at a line in the middle of the document, or taken back.
std::string KeystrokeMessage(int version, std::uint32_t line, bool type) {
  const Json at = {{"line", line}, {"character", 0}};
  const Json range = {{"start", at}, {"end", type ? at : Json{{"line", line}, {"character", 1}}}};
  return Message("textDocument/didChange", {{"textDocument", {{"uri", kUri}, {"version", version}}},
                                            {"contentChanges", Json::array({{{"range", range}, {"text", type ? "X" : ""}}})}});
}

void Initialize(Server& server) {
  server.Handle(Json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", Json::object()}}.dump());
}

void BM_LspOpenDocument(benchmark::State& state) {
  const std::string open = OpenMessage(ProgramOf(state.range(0)));
  for (auto _ : state) {
    Server server;
    Initialize(server);
    const std::size_t before = HeapInUse();
    server.Handle(open);
    state.counters["held_per_byte"] =
        static_cast<double>(HeapInUse() - before) / static_cast<double>(state.range(0) << 20);
  }
  state.counters["peak_rss_MiB"] = PeakRssMiB();
}

void BM_LspKeystroke(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
  Server server;
  Initialize(server);
  const std::size_t before = HeapInUse();
  server.Handle(OpenMessage(ProgramOf(state.range(0))));
  state.counters["held_open"] = static_cast<double>(HeapInUse() - before) / static_cast<double>(bytes);
  const auto middle = static_cast<std::uint32_t>(bytes / 50);  // about half the lines
  int version = 1;
  for (auto _ : state) {
    ++version;
    server.Handle(KeystrokeMessage(version, middle, version % 2 == 0));
  }
  state.counters["held_per_byte"] = static_cast<double>(HeapInUse() - before) / static_cast<double>(bytes);
  state.counters["peak_rss_MiB"] = PeakRssMiB();
}

// The check a pause brings: the whole program compiled, as a compile would.
void BM_LspCheckAfterPause(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
  Server server;
  Initialize(server);
  server.Handle(OpenMessage(ProgramOf(state.range(0))));
  int version = 1;
  for (auto _ : state) {
    server.Handle(KeystrokeMessage(++version, 0, version % 2 == 0));
    server.server.RunDueChecks(server.now + std::chrono::hours(1));
  }
  state.counters["peak_rss_MiB"] = PeakRssMiB();
}

// What an editor asks after a keystroke besides the change, one request kind each (after the
// keystroke): completion, the outline and the folding ranges.
constexpr std::string_view kRequestsAfterKeystroke[] = {"textDocument/completion", "textDocument/documentSymbol",
                                                       "textDocument/foldingRange"};

void BM_LspRequestAfterKeystroke(benchmark::State& state) {
  Server server;
  Initialize(server);
  server.Handle(OpenMessage(ProgramOf(state.range(0))));
  const auto middle = static_cast<std::uint32_t>((static_cast<std::size_t>(state.range(0)) << 20) / 50);
  const std::string_view method = kRequestsAfterKeystroke[static_cast<std::size_t>(state.range(1))];
  Json params = {{"textDocument", {{"uri", kUri}}}};
  if (method == "textDocument/completion") params["position"] = {{"line", middle}, {"character", 1}};
  const std::string request = Json{{"jsonrpc", "2.0"}, {"id", 2}, {"method", method}, {"params", params}}.dump();
  server.Handle(request);  // the first request also reads what is kept between edits
  int version = 1;
  for (auto _ : state) {
    ++version;
    server.Handle(KeystrokeMessage(version, middle, version % 2 == 0));
    server.Handle(request);
  }
  state.SetLabel(std::string(method));
  state.counters["peak_rss_MiB"] = PeakRssMiB();
}

// A program of one-character lines, the most lines a document of its size can have.
std::string OneCharacterLinesOf(std::int64_t mebibytes) {
  const std::size_t bytes = (static_cast<std::size_t>(mebibytes) << 20) - 1024;
  std::string text;
  text.reserve(bytes);
  while (text.size() + 2 <= bytes) text += "X\n";
  return text;
}

// What typing one character costs with everything an editor asks after it: the change, then
// completion at the word typed, the outline and the folding ranges (VS Code's order), the
// keystroke typing a letter and taking it back in turn.
void KeystrokeWithRequests(benchmark::State& state, const std::string& program, std::uint32_t line) {
  Server server;
  Initialize(server);
  server.Handle(OpenMessage(program));
  const std::size_t opened = HeapInUse();
  const auto request = [](int id, std::string_view method, Json params) {
    return Json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}}.dump();
  };
  const Json document = {{"uri", kUri}};
  const std::string symbols = request(3, "textDocument/documentSymbol", {{"textDocument", document}});
  const std::string folds = request(4, "textDocument/foldingRange", {{"textDocument", document}});
  int version = 1;
  const auto keystroke = [&] {
    ++version;
    const bool typed = version % 2 == 0;
    server.Handle(KeystrokeMessage(version, line, typed));
    const Json at = {{"line", line}, {"character", typed ? 1 : 0}};
    server.Handle(request(2, "textDocument/completion", {{"textDocument", document}, {"position", at}}));
    server.Handle(symbols);
    server.Handle(folds);
  };
  // The first keystroke after opening also reads what the server keeps of the document
  // between edits; it is measured apart.
  const auto start = std::chrono::steady_clock::now();
  keystroke();
  state.counters["first_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // What the server keeps for the requests, besides the document, per byte of the document.
  state.counters["kept_per_byte"] =
      (static_cast<double>(HeapInUse()) - static_cast<double>(opened)) / static_cast<double>(program.size());
  for (auto _ : state) keystroke();
  state.counters["peak_rss_MiB"] = PeakRssMiB();
}

void BM_LspKeystrokeWithRequests(benchmark::State& state) {
  const auto middle = static_cast<std::uint32_t>((static_cast<std::size_t>(state.range(0)) << 20) / 50);
  KeystrokeWithRequests(state, ProgramOf(state.range(0)), middle);
}

void BM_LspKeystrokeWithRequestsOneCharacterLines(benchmark::State& state) {
  const auto middle = static_cast<std::uint32_t>((static_cast<std::size_t>(state.range(0)) << 20) / 4);
  KeystrokeWithRequests(state, OneCharacterLinesOf(state.range(0)), middle);
}

}  // namespace

BENCHMARK(BM_LspKeystrokeWithRequests)->Arg(1)->Arg(16)->Arg(64)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LspKeystrokeWithRequestsOneCharacterLines)->Arg(16)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LspOpenDocument)->Arg(1)->Arg(16)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LspKeystroke)->Arg(1)->Arg(16)->Arg(64)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LspCheckAfterPause)->Arg(1)->Arg(16)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LspRequestAfterKeystroke)
    ->ArgsProduct({{1, 16, 64}, {0, 1, 2}})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);
