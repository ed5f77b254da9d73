#pragma once

// The far end of a serial cable for monitor tests: a pseudo-terminal whose device the code
// under test opens like any serial port, while the test writes and reads the other end.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zepbc::monitor::testing {

// How long a test waits for the code under test before it gives up: a guard against a hang,
// far beyond what any run takes.
inline constexpr auto kGiveUpAfter = std::chrono::seconds(10);

// The terminal's end of the cable.
class FarEnd {
 public:
  FarEnd() {
    char name[128] = {};
    termios raw{};
    cfmakeraw(&raw);
    if (::openpty(&master_, &slave_, name, &raw, nullptr) != 0) throw std::runtime_error("openpty failed");
    device_ = name;
  }
  FarEnd(const FarEnd&) = delete;
  FarEnd& operator=(const FarEnd&) = delete;
  ~FarEnd() {
    Unplug();
    ::close(slave_);
  }

  const std::string& device() const { return device_; }
  void Send(std::string_view bytes) { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  // What has come from the monitor once `count` bytes have (or the wait gave up).
  std::string Receive(std::size_t count) {
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + kGiveUpAfter;
    while (received.size() < count && std::chrono::steady_clock::now() < deadline) {
      pollfd entry{master_, POLLIN, 0};
      if (::poll(&entry, 1, 50) <= 0) continue;
      char buffer[256];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
    }
    return received;
  }
  // The other end goes away, as when an adapter is pulled out.
  void Unplug() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string device_;
};

}  // namespace zepbc::monitor::testing
