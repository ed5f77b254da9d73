#pragma once

// Standard input as the commands read it: from a file descriptor, only when a command asks
// (a command that reads nothing never touches it), or from a string, for tests. Nothing is
// read ahead of a request beyond what one read of the descriptor returns, which at a terminal
// is one typed line.

#include <string>
#include <string_view>

namespace zepbc::cli {

class TextInput {
 public:
  explicit TextInput(int fd) : fd_(fd) {}
  explicit TextInput(std::string_view text) : pending_(text) {}

  // The next line without its "\n"; false at the end, when no character is left. A last line
  // without a line end is still a line. A descriptor that fails to read has ended.
  bool ReadLine(std::string& line);
  // Everything up to the end.
  std::string ReadAll();
  // What has been taken in but not read yet (for a string input: all that is left of it).
  std::string_view Unread() const { return std::string_view(pending_).substr(start_); }

 private:
  // Takes in one more piece from the descriptor; false at its end.
  bool Fill();

  int fd_ = -1;           // none: the string is all there is
  std::string pending_;   // taken in; read up to start_
  std::size_t start_ = 0;
};

}  // namespace zepbc::cli
