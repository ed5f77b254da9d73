// The debug adapter on arbitrary client bytes: the first byte picks how the input is cut
// into reads; every frame goes to the adapter and the program runs a slice after each. A
// launch or restart always debugs the harness's own program, so that no input chooses a
// file to read or a folder to write. Whatever the adapter sends must be a protocol message.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "base/message_framing.h"
#include "dap/debug_adapter.h"
#include "require.h"

namespace {

using zepbc::dap::Json;
using zepbc::fuzzing::Require;

// GOSUB and SUB frames, arrays, strings, INPUT and a runtime error a condition can reach.
constexpr std::string_view kProgram =
    "DIM A(5), N$(2)\n"
    "COUNT = 0\n"
    "AGAIN:\n"
    "GOSUB SHOW\n"
    "COUNT = COUNT + 1\n"
    "IF COUNT < 4 THEN GOTO AGAIN\n"
    "INPUT N$(1)\n"
    "A(COUNT) = 100 / (COUNT - 4)\n"
    "STOP\n"
    "SUB SHOW\n"
    "  PRINT \"Count:\"; COUNT\n"
    "  A(COUNT) = COUNT * 2\n"
    "END SUB\n";

// The program's file, written once for the whole fuzzing run and removed at its end.
class ProgramFile {
 public:
  ProgramFile()
      : path_(std::filesystem::temp_directory_path() / ("zepbc_dap_fuzz_" + std::to_string(::getpid()) + ".bas")) {
    std::ofstream(path_, std::ios::binary) << kProgram;
  }
  ~ProgramFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

std::string ProgramPath() {
  static const ProgramFile file;
  return file.path();
}

class CheckingSink final : public zepbc::base::MessageSink {
 public:
  void Send(const std::string& body) override {
    const Json message = Json::parse(body, nullptr, false);
    Require(!message.is_discarded() && message.is_object() && message.contains("seq"));
    const std::string type = message.value("type", "");
    Require(type == "response" || type == "event");
  }
};

// A launch or restart request gets the harness's arguments.
zepbc::base::Frame Confined(zepbc::base::Frame frame) {
  if (frame.error) return frame;
  Json message = Json::parse(frame.body, nullptr, false);
  if (message.is_discarded() || !message.is_object()) return frame;
  const Json command = message.value("command", Json());
  if (command == "launch" || command == "restart") {
    message["arguments"] = {{"program", ProgramPath()}, {"maxSteps", 200000}, {"stopOnEntry", command == "launch"}};
    frame.body = message.dump();
  }
  return frame;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  CheckingSink sink;
  std::ostringstream log;
  zepbc::dap::DebugAdapter adapter(sink, log);
  zepbc::base::MessageFramer framer(1 << 16);
  for (std::size_t at = 0; at < input.size() && !adapter.Finished(); at += piece) {
    framer.Feed(input.substr(at, piece));
    while (std::optional<zepbc::base::Frame> frame = framer.Next()) {
      adapter.HandleFrame(Confined(std::move(*frame)));
      adapter.RunSlice();
    }
  }
  return 0;
}
