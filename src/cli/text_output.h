#pragma once

// What the commands write on stdout and stderr: text buffered over a file descriptor (or
// appended to a string, for tests). It keeps the system's reason of the first failed write,
// so that output lost to a full disk or a closed descriptor is an error with its cause, never
// a silent exit 0. It is no std::ostream on purpose: the C++ streams build their locale the
// first time one is made, and that set-up was half of what `zepbc` did to print its version.

#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace zepbc::cli {

class TextOutput {
 public:
  // When the buffer goes out: once full (stdout), or also after each piece of text that holds
  // a line end (stderr: each message arrives whole and at once, as unbuffered output would).
  enum class Buffering { kWhenFull, kLines };

  explicit TextOutput(int fd, Buffering buffering = Buffering::kWhenFull) : fd_(fd), buffering_(buffering) {}
  // Appends everything to `text` at once; such an output never fails.
  explicit TextOutput(std::string& text) : text_(&text) {}
  ~TextOutput() { Flush(); }
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;

  TextOutput& operator<<(std::string_view text) {
    Put(text.data(), text.size());
    return *this;
  }
  TextOutput& operator<<(const char* text) { return *this << std::string_view(text); }
  TextOutput& operator<<(char c) {
    Put(&c, 1);
    return *this;
  }
  // Numbers in decimal. A byte or a bool would be ambiguous (a character or a number?), so
  // they do not compile: say int(...) or write the words.
  template <std::integral Number>
    requires(!std::is_same_v<Number, char> && !std::is_same_v<Number, bool> &&
             !std::is_same_v<Number, signed char> && !std::is_same_v<Number, unsigned char>)
  TextOutput& operator<<(Number value) {
    std::array<char, 24> digits;  // 20 digits of 2^64 and a sign fit
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    Put(digits.data(), static_cast<std::size_t>(end - digits.data()));
    return *this;
  }

  // Writes what is buffered; false when output has been lost.
  bool Flush();
  // The reason of the first write that failed; nothing while every write succeeded. What is
  // still buffered is not judged: Flush first.
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  void Put(const char* data, std::size_t size);
  bool WriteAll(const char* data, std::size_t size);

  static constexpr std::size_t kBufferSize = 8192;
  int fd_ = -1;
  std::string* text_ = nullptr;  // the string that takes the text instead of a descriptor
  Buffering buffering_ = Buffering::kWhenFull;
  std::size_t used_ = 0;
  std::array<char, kBufferSize> buffer_;
  std::optional<std::string> failure_;
};

}  // namespace zepbc::cli
