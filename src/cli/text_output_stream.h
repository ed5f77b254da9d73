#pragma once

// A std::ostream over a TextOutput, for the code below the command line that writes to a
// stream (the language server's log). Made only by the command that needs it, when it runs:
// making a stream sets up the C++ locale, which no other command pays for.

#include <ostream>
#include <streambuf>

#include "cli/text_output.h"

namespace zepbc::cli {

class TextOutputBuffer final : public std::streambuf {
 public:
  explicit TextOutputBuffer(TextOutput& output) : output_(output) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    output_ << traits_type::to_char_type(c);
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    output_ << std::string_view(text, static_cast<std::size_t>(count));
    return count;
  }
  int sync() override { return output_.Flush() ? 0 : -1; }

 private:
  TextOutput& output_;
};

class TextOutputStream final : public std::ostream {
 public:
  explicit TextOutputStream(TextOutput& output) : std::ostream(nullptr), buffer_(output) { rdbuf(&buffer_); }

 private:
  TextOutputBuffer buffer_;
};

}  // namespace zepbc::cli
