// The terminal simulator of the download tests, by hand: it opens a pseudo-terminal, prints
// its device path and plays the terminal until Ctrl+C or the time is up, then says what it
// received. Try it with `zepbc download --port DEVICE PROG.ZEP` from another shell.
//
// Built with the tests as bin/zepbc-simulate-terminal (it shares their header-only simulator).

#include <signal.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "download/support/terminal_simulator.h"

namespace {

using zepbc::download::testing::kAlways;
using zepbc::download::testing::ProgramReceived;
using zepbc::download::testing::TerminalRecord;
using zepbc::download::testing::TerminalScript;
using zepbc::download::testing::TerminalSimulator;

constexpr std::string_view kUsage =
    "usage: zepbc-simulate-terminal [--checksum] [--silent] [--nak-confirmation N] [--nak-frame K]\n"
    "                               [--end-reply TEXT] [--delay MS] [--split] [--ir-rate BAUD] [--swap-after N]\n"
    "                               [--seconds N] [--received FILE] [--frames FILE]\n";

bool ParseInt(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

// Fills `script`, `seconds`, `received` and `framesFile` from the arguments; false on a usage error.
bool ParseArguments(int argc, char** argv, TerminalScript& script, int& seconds, std::string& received,
                    std::string& framesFile) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    int number = 0;
    if (arg == "--checksum") {
      script.checksumMode = true;
    } else if (arg == "--silent") {
      script.silentHandshakes = kAlways;
    } else if (arg == "--split") {
      script.splitReplies = true;
    } else if (arg == "--received" && hasValue) {
      received = argv[++i];
    } else if (arg == "--frames" && hasValue) {
      framesFile = argv[++i];
    } else if (arg == "--end-reply" && hasValue) {
      script.endReply = std::string(argv[++i]) + "\r";
    } else if (!hasValue || !ParseInt(argv[++i], number)) {
      return false;
    } else if (arg == "--nak-confirmation") {
      script.confirmationNaks = number;
    } else if (arg == "--nak-frame") {
      script.nakFrame = number;
    } else if (arg == "--swap-after") {
      script.silentAfterDownload = number;
    } else if (arg == "--delay") {
      script.replyDelay = std::chrono::milliseconds(number);
    } else if (arg == "--ir-rate") {
      script.irAnswerRate = static_cast<std::uint32_t>(number);
    } else if (arg == "--seconds") {
      seconds = number;
    } else {
      return false;
    }
  }
  return true;
}

void PrintRecord(const TerminalRecord& record) {
  std::cout << "handshake requests: " << record.handshakeRequests << "\nconfirmations: " << record.confirmations
            << "\nframes: " << record.frames.size() << " (sizes";
  for (const auto& frame : record.frames) std::cout << ' ' << frame.size();
  std::cout << ")\nend marks: " << record.endMarks << "\nIR probes at:";
  for (const std::uint32_t rate : record.irProbeRates) std::cout << ' ' << rate;
  std::cout << "\nIR commands:";
  for (const std::uint8_t command : record.irCommands) std::cout << ' ' << static_cast<char>(command);
  std::cout << "\nunexpected bytes: " << record.unexpectedBytes << '\n';
}

// Every frame received, in hex, one per line: to compare two downloads byte for byte.
void WriteFrames(const TerminalRecord& record, const std::string& path) {
  std::ofstream out(path);
  for (const auto& frame : record.frames) {
    for (const std::uint8_t byte : frame) out << "0123456789abcdef"[byte >> 4] << "0123456789abcdef"[byte & 0xF];
    out << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  TerminalScript script;
  int seconds = 600;
  std::string received;  // where the program's bytes go at the end, for tools that compare them
  std::string framesFile;
  if (!ParseArguments(argc, argv, script, seconds, received, framesFile)) {
    std::cerr << kUsage;
    return 2;
  }
  // Held back before the simulator's thread starts, so that only the wait below takes it.
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  pthread_sigmask(SIG_BLOCK, &interrupt, nullptr);
  TerminalSimulator terminal(script);
  std::cout << "Terminal on " << terminal.devicePath() << " (Ctrl+C to stop)" << std::endl;
  const timespec wait{seconds, 0};
  sigtimedwait(&interrupt, nullptr, &wait);
  terminal.Stop();
  PrintRecord(terminal.Record());
  if (!received.empty()) {
    const std::vector<std::uint8_t> program = ProgramReceived(terminal.Record());
    std::ofstream out(received, std::ios::binary);
    out.write(reinterpret_cast<const char*>(program.data()), static_cast<std::streamsize>(program.size()));
    if (!out) {
      std::cerr << "zepbc-simulate-terminal: cannot write " << received << '\n';
      return 1;
    }
  }
  if (!framesFile.empty()) WriteFrames(terminal.Record(), framesFile);
  return 0;
}
