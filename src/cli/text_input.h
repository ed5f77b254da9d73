#pragma once

// Standard input as the commands read it: from a file descriptor, only when a command asks
// (a command that reads nothing never touches it), or from a string, for tests. Nothing is
// read ahead of a request beyond what one read of the descriptor returns, which at a terminal
// is one typed line.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/input_stream.h"
#include "download/clock.h"

namespace zepbc::cli {

// What a descriptor reads from, as far as a command must tell them apart.
using InputSource = base::InputKind;

class TextInput {
 public:
  explicit TextInput(int fd) : fd_(fd), stream_(std::make_unique<base::InputStream>(fd)) {}
  explicit TextInput(std::string_view text) : pending_(text) {}

  // The next line without its "\n"; false at the end, when no character is left. A last line
  // without a line end is still a line. A descriptor that fails to read has ended.
  bool ReadLine(std::string& line);
  // As ReadLine, but a wait for the input ends as soon as `cancel` says so (false then, with
  // what was typed so far kept for a later read).
  bool ReadLine(std::string& line, download::CancelCheck& cancel);
  // Everything up to the end.
  std::string ReadAll();
  // Everything up to the end, when it is at most `maxBytes` bytes; nothing when there is more
  // (an endless pipe is read only that far).
  std::optional<std::string> ReadAll(std::uint64_t maxBytes);
  // For a caller that waits only for the end: whether the input has ended, looked at without
  // waiting. Whatever came before the end is read and dropped, so a writer is never blocked.
  bool SkipAndCheckEnd();
  // Where the input comes from; a string is a stream.
  InputSource Source() const;
  // What has been taken in but not read yet (for a string input: all that is left of it).
  std::string_view Unread() const { return std::string_view(pending_).substr(start_); }

 private:
  // Takes in one more piece from the descriptor; false at its end.
  bool ReadLine(std::string& line, download::CancelCheck* cancel);
  bool Fill(download::CancelCheck* cancel = nullptr);

  int fd_ = -1;           // none: the string is all there is
  std::unique_ptr<base::InputStream> stream_;  // none once it has ended
  std::string pending_;   // taken in; read up to start_
  std::size_t start_ = 0;
};

}  // namespace zepbc::cli
