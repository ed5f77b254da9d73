// The language server on arbitrary client bytes: the first byte picks how the input is cut
// into reads; every frame goes to the server, then every pending check runs. Whatever it
// sends must be a body of JSON the protocol allows (an object with "jsonrpc": "2.0").

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "lsp/language_server.h"
#include "base/message_framing.h"
#include "require.h"

namespace {

using zepbc::fuzzing::Require;
using zepbc::lsp::Json;

class CheckingSink final : public zepbc::lsp::MessageSink {
 public:
  void Send(const std::string& body) override {
    const Json message = Json::parse(body, nullptr, false);
    Require(!message.is_discarded() && message.is_object() && message.value("jsonrpc", "") == "2.0");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  CheckingSink sink;
  std::ostringstream log;
  zepbc::lsp::LanguageServer server(sink, log);
  zepbc::base::MessageFramer framer(1 << 16);
  const auto now = zepbc::lsp::LanguageServer::Clock::now();
  for (std::size_t at = 0; at < input.size() && !server.Finished(); at += piece) {
    framer.Feed(input.substr(at, piece));
    while (std::optional<zepbc::base::Frame> frame = framer.Next()) server.HandleFrame(*frame, now);
  }
  server.RunDueChecks(now + std::chrono::hours(1));
  return 0;
}
