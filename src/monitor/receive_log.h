#pragma once

// The log of a monitor: every byte received, appended as it came to a file that may already
// hold earlier sessions.

#include <cstdint>
#include <filesystem>
#include <span>

#include "base/status.h"

namespace zepbc::monitor {

class ReceiveLog {
 public:
  ReceiveLog() = default;
  ReceiveLog(const ReceiveLog&) = delete;
  ReceiveLog& operator=(const ReceiveLog&) = delete;
  ~ReceiveLog();

  // Opens (or creates) `path` for appending; a failure carries the system's reason.
  base::Status Open(const std::filesystem::path& path);
  bool IsOpen() const { return fd_ >= 0; }
  // Appends all of `bytes`; a failure carries the system's reason.
  base::Status Append(std::span<const std::uint8_t> bytes);
  void Close();

 private:
  int fd_ = -1;
};

}  // namespace zepbc::monitor
