#pragma once

// A terminal (and, when asked, a serial IR transceiver in front of it) on the far side of a
// pseudo-terminal. The code under test opens devicePath() like any serial device; the
// simulator answers on its own thread as the script says and records everything it got.
// Header-only so that the tests and the benchmarks share it.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/byte_io.h"
#include "download/serial_port.h"

namespace zepbc::download::testing {

inline constexpr int kAlways = std::numeric_limits<int>::max();

struct TerminalScript {
  bool checksumMode = false;  // answer the handshake "FK" instead of "ACK"
  std::vector<bool> checksumByAttempt;  // when given: the mode of each answered handshake in turn
  int silentHandshakes = 0;   // handshake requests left unanswered (kAlways: a silent terminal)
  // After each completed download, this many handshake requests go unanswered: the terminal
  // is taken off the cable and the next one put on (kAlways: nobody comes).
  int silentAfterDownload = 0;
  int confirmationNaks = 0;   // "NAK" answers to the confirmation before one is accepted
  std::string confirmationReply = "ACK\r";  // the accepting answer; "" stays silent
  int nakFrame = -1;          // frame answered "NAK" (0 is the settings block, 1 the slot counts)
  int nakTimes = kAlways;     // how many times it is refused
  std::string endReply = "ACK\r";
  std::chrono::milliseconds replyDelay{0};  // a slow terminal: the pause before every reply
  bool splitReplies = false;  // every byte of a reply written on its own, with a pause between
  std::optional<std::uint32_t> irAnswerRate;  // a transceiver first, echoing probes at this rate
  std::function<void(int frameIndex)> onFrame;  // called (on the simulator's thread) per frame
  bool recordFrames = true;  // off for long runs that only count
  // Sends XOFF ahead of its handshake answer and XON this long after it (kAlways: never).
  std::optional<int> holdOutputMs;
};

struct LineSnapshot {
  std::uint32_t baudRate = 0;
  int dataBits = 0;
  Parity parity = Parity::kNone;
  bool ctsFlow = false;
  bool xonXoff = false;
};

struct TerminalRecord {
  int handshakeRequests = 0;
  int confirmations = 0;
  std::vector<std::vector<std::uint8_t>> frames;  // every frame as received, checksum byte included
  std::size_t frameCount = 0;                      // frames received, also when not kept
  int endMarks = 0;
  std::vector<std::uint32_t> irProbeRates;  // the line's rate at every probe byte
  std::vector<std::uint8_t> irCommands;     // what followed the rate announcement: digit, "Q"
  std::optional<LineSnapshot> lineAtHandshake;  // the line when the first request arrived
  std::size_t unexpectedBytes = 0;           // bytes that fit nowhere in the protocol
};

// The bytes of the frames after the settings block, put together: the object program, when
// the frames carry no checksum and each was received once.
inline std::vector<std::uint8_t> ProgramReceived(const TerminalRecord& record) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 1; i < record.frames.size(); ++i) {
    bytes.insert(bytes.end(), record.frames[i].begin(), record.frames[i].end());
  }
  return bytes;
}

class TerminalSimulator {
 public:
  explicit TerminalSimulator(TerminalScript script) : script_(std::move(script)) {
    char name[128] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    devicePath_ = name;
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    state_ = script_.irAnswerRate ? State::kTransceiver : State::kHandshake;
    thread_ = std::thread([this] { Run(); });
  }
  TerminalSimulator(const TerminalSimulator&) = delete;
  TerminalSimulator& operator=(const TerminalSimulator&) = delete;
  ~TerminalSimulator() {
    Stop();
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
    ::close(slave_);
    ::close(master_);
  }

  const std::string& devicePath() const { return devicePath_; }

  // Ends the simulator's thread; what it recorded stays readable.
  void Stop() {
    if (!thread_.joinable()) return;
    const char stop = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopPipe_[1], &stop, 1);
    thread_.join();
  }

  TerminalRecord Record() {
    const std::lock_guard lock(mutex_);
    return record_;
  }

  // The line as the device side has set it, read through the pseudo-terminal's own end.
  LineSnapshot Line() const {
    termios tio{};
    ::tcgetattr(master_, &tio);
    LineSnapshot line;
    line.baudRate = BaudRateOf(cfgetospeed(&tio));
    line.dataBits = (tio.c_cflag & CSIZE) == CS7 ? 7 : (tio.c_cflag & CSIZE) == CS8 ? 8 : 0;
    line.parity = (tio.c_cflag & PARENB) == 0 ? Parity::kNone : (tio.c_cflag & PARODD) ? Parity::kOdd : Parity::kEven;
    line.ctsFlow = (tio.c_cflag & CRTSCTS) != 0;
    line.xonXoff = (tio.c_iflag & IXON) != 0;
    return line;
  }

 private:
  enum class State { kTransceiver, kTransceiverCommands, kHandshake, kConfirmation, kFrames, kEnd };
  // Where in the object program the next frame belongs.
  enum class Part { kSettings, kSlotCounts, kLineBlocks, kTables, kCodeBlocks, kCode, kDone };

  static std::uint32_t BaudRateOf(speed_t code) {
    constexpr std::pair<speed_t, std::uint32_t> kRates[] = {
        {B115200, 115200}, {B57600, 57600}, {B38400, 38400}, {B19200, 19200}, {B9600, 9600}};
    for (const auto& [rateCode, rate] : kRates) {
      if (rateCode == code) return rate;
    }
    return 0;
  }

  void Run() {
    for (;;) {
      pollfd fds[2] = {{master_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents != 0) return;
      std::uint8_t chunk[512];
      const ssize_t count = ::read(master_, chunk, sizeof chunk);
      if (count <= 0) {
        // Nobody has the device open: wait for the next writer without spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      input_.insert(input_.end(), chunk, chunk + count);
      while (Step()) {
      }
    }
  }

  // Handles what the input holds for the current state; false when more bytes are needed.
  bool Step() {
    switch (state_) {
      case State::kTransceiver:
        return TransceiverByte();
      case State::kTransceiverCommands:
        return TransceiverCommand();
      case State::kHandshake:
        return Text("KORVAN\r", [this] { OnHandshake(); });
      case State::kConfirmation:
        return Text("000300\r", [this] { OnConfirmation(); });
      case State::kFrames:
        return FrameBytes();
      case State::kEnd:
        return Text("END\r", [this] { OnEnd(); });
    }
    return false;
  }

  bool TransceiverByte() {
    if (input_.empty()) return false;
    const std::uint8_t byte = Take(1)[0];
    if (byte == 0x0F) {
      const std::uint32_t rate = Line().baudRate;
      Change([&](TerminalRecord& record) { record.irProbeRates.push_back(rate); });
      if (rate == *script_.irAnswerRate) Write(std::string(1, '\x0F'));
    } else if (byte == 0x07) {
      state_ = State::kTransceiverCommands;
    } else {
      Change([](TerminalRecord& record) { ++record.unexpectedBytes; });
    }
    return true;
  }

  bool TransceiverCommand() {
    if (input_.empty()) return false;
    const std::uint8_t byte = Take(1)[0];
    Change([&](TerminalRecord& record) { record.irCommands.push_back(byte); });
    // "Q" ends the commands: from now on the transceiver passes data to the terminal.
    if (byte == 'Q') state_ = State::kHandshake;
    return true;
  }

  // Consumes `text` when the input starts with it; a byte that cannot start it is dropped.
  template <typename Handler>
  bool Text(std::string_view text, Handler handler) {
    if (input_.size() < text.size()) return false;
    if (std::string_view(reinterpret_cast<const char*>(input_.data()), text.size()) != text) {
      Take(1);
      Change([](TerminalRecord& record) { ++record.unexpectedBytes; });
      return true;
    }
    Take(text.size());
    handler();
    return true;
  }

  void OnHandshake() {
    const LineSnapshot line = Line();
    Change([&](TerminalRecord& record) {
      ++record.handshakeRequests;
      if (!record.lineAtHandshake) record.lineAtHandshake = line;
    });
    if (silentHandshakesLeft_ > 0) {
      if (silentHandshakesLeft_ != kAlways) --silentHandshakesLeft_;
      return;
    }
    StartDownload();
    checksum_ = answeredHandshakes_ < script_.checksumByAttempt.size()
                    ? script_.checksumByAttempt[answeredHandshakes_]
                    : script_.checksumMode;
    ++answeredHandshakes_;
    if (checksum_) {
      state_ = State::kConfirmation;
      confirmationNaksThisAttempt_ = 0;
      Reply("FK\r");
    } else {
      state_ = State::kFrames;
      if (script_.holdOutputMs) Write("\x13");
      Reply("ACK\r");
      if (script_.holdOutputMs && *script_.holdOutputMs != kAlways) {
        std::this_thread::sleep_for(std::chrono::milliseconds(*script_.holdOutputMs));
        Write("\x11");
      }
    }
  }

  void OnConfirmation() {
    Change([](TerminalRecord& record) { ++record.confirmations; });
    if (confirmationNaksLeft_ > 0) {
      if (confirmationNaksLeft_ != kAlways) --confirmationNaksLeft_;
      Reply("NAK\r");
      // After its third refusal the PC gives up and will start again with a handshake.
      if (++confirmationNaksThisAttempt_ == 3) state_ = State::kHandshake;
      return;
    }
    state_ = State::kFrames;
    Reply(script_.confirmationReply);
  }

  void OnEnd() {
    Change([](TerminalRecord& record) { ++record.endMarks; });
    state_ = State::kHandshake;
    silentHandshakesLeft_ = script_.silentAfterDownload;
    Reply(script_.endReply);
  }

  void StartDownload() {
    part_ = Part::kSettings;
    framesLeft_ = 0;
    acceptedFrames_ = 0;
    refusalsInARow_ = 0;
  }

  std::size_t NextFrameSize() const {
    switch (part_) {
      case Part::kSettings:
        return input_[0] == 9 ? 256 : 100;
      case Part::kSlotCounts:
        return 8;
      case Part::kLineBlocks:
      case Part::kCodeBlocks:
        return 2;
      case Part::kTables:
      case Part::kCode:
        return 64;
      case Part::kDone:
        break;
    }
    return 0;
  }

  bool FrameBytes() {
    if (input_.empty()) return false;
    // A terminal waiting for the settings block takes a new request as a restart (a PC that
    // could not send the block starts again with the handshake).
    if (part_ == Part::kSettings && input_[0] == 'K') {
      state_ = State::kHandshake;
      return true;
    }
    const std::size_t size = NextFrameSize() + (checksum_ ? 1 : 0);
    if (input_.size() < size) return false;
    const std::vector<std::uint8_t> frame = Take(size);
    Change([&](TerminalRecord& record) {
      ++record.frameCount;
      if (script_.recordFrames) record.frames.push_back(frame);
    });
    if (script_.onFrame) script_.onFrame(acceptedFrames_);
    if (Refuses(frame)) {
      Reply("NAK\r");
      // A plain PC gives up at once, a checksum PC after six sends: then it starts again.
      if (!checksum_ || ++refusalsInARow_ == 6) state_ = State::kHandshake;
      return true;
    }
    refusalsInARow_ = 0;
    ++acceptedFrames_;
    Advance(frame);
    Reply("ACK\r");
    return true;
  }

  bool Refuses(const std::vector<std::uint8_t>& frame) {
    if (checksum_) {
      unsigned sum = 0;
      for (const std::uint8_t byte : frame) sum += byte;
      if (sum % 256 != 255) return true;
    }
    if (acceptedFrames_ != script_.nakFrame || framesNakedLeft_ == 0) return false;
    if (framesNakedLeft_ != kAlways) --framesNakedLeft_;
    return true;
  }

  void Advance(const std::vector<std::uint8_t>& frame) {
    const auto countOf = [&] { return static_cast<int>(base::ReadU16(frame, 0)); };
    switch (part_) {
      case Part::kSettings:
        part_ = Part::kSlotCounts;
        break;
      case Part::kSlotCounts:
        part_ = Part::kLineBlocks;
        break;
      case Part::kLineBlocks:
        framesLeft_ = countOf() + (countOf() + 1) / 2;
        part_ = framesLeft_ > 0 ? Part::kTables : Part::kCodeBlocks;
        break;
      case Part::kTables:
        if (--framesLeft_ == 0) part_ = Part::kCodeBlocks;
        break;
      case Part::kCodeBlocks:
        framesLeft_ = countOf();
        part_ = framesLeft_ > 0 ? Part::kCode : Part::kDone;
        break;
      case Part::kCode:
        if (--framesLeft_ == 0) part_ = Part::kDone;
        break;
      case Part::kDone:
        break;
    }
    if (part_ == Part::kDone) state_ = State::kEnd;
  }

  std::vector<std::uint8_t> Take(std::size_t count) {
    std::vector<std::uint8_t> taken(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(count));
    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(count));
    return taken;
  }

  void Reply(const std::string& text) {
    if (script_.replyDelay.count() > 0) std::this_thread::sleep_for(script_.replyDelay);
    if (!script_.splitReplies) {
      Write(text);
      return;
    }
    for (const char byte : text) {
      Write(std::string(1, byte));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  void Write(const std::string& bytes) {
    [[maybe_unused]] const ssize_t written = ::write(master_, bytes.data(), bytes.size());
  }

  template <typename Changer>
  void Change(Changer changer) {
    const std::lock_guard lock(mutex_);
    changer(record_);
  }

  TerminalScript script_;
  int master_ = -1;
  int slave_ = -1;  // held open so that the device outlives every open and close under test
  int stopPipe_[2] = {-1, -1};
  std::string devicePath_;

  // Owned by the simulator's thread.
  std::vector<std::uint8_t> input_;
  State state_ = State::kHandshake;
  Part part_ = Part::kSettings;
  int framesLeft_ = 0;
  int acceptedFrames_ = 0;
  int refusalsInARow_ = 0;
  bool checksum_ = false;  // the mode the last handshake was answered in
  std::size_t answeredHandshakes_ = 0;
  int confirmationNaksThisAttempt_ = 0;
  int silentHandshakesLeft_ = script_.silentHandshakes;
  int confirmationNaksLeft_ = script_.confirmationNaks;
  int framesNakedLeft_ = script_.nakTimes;

  std::mutex mutex_;
  TerminalRecord record_;
  std::thread thread_;
};

}  // namespace zepbc::download::testing
