#pragma once

// The log of a monitor: every byte received, appended as it came to a file that may already
// hold earlier sessions.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace zepbc::monitor {

class ReceiveLog {
 public:
  ReceiveLog() = default;
  ReceiveLog(const ReceiveLog&) = delete;
  ReceiveLog& operator=(const ReceiveLog&) = delete;
  ~ReceiveLog();

  // Opens (or creates) `path` for appending; the system's reason when it cannot.
  std::optional<std::string> Open(const std::filesystem::path& path);
  bool IsOpen() const { return fd_ >= 0; }
  // Appends all of `bytes`; the system's reason when it could not.
  std::optional<std::string> Append(std::span<const std::uint8_t> bytes);
  void Close();

 private:
  int fd_ = -1;
};

}  // namespace zepbc::monitor
