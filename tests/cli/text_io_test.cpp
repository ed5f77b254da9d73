// The command line's own output and input: numbers and text as the commands print them,
// when buffered text reaches the descriptor, and lines read from a descriptor.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cli/text_input.h"
#include "cli/text_output.h"
#include "cli/text_output_stream.h"

namespace zepbc::cli {
namespace {

// A pipe whose reading side never waits: Drain() returns what has arrived so far.
class Pipe {
 public:
  Pipe() {
    if (::pipe2(fds_.data(), O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe failed");
  }
  ~Pipe() {
    ::close(fds_[0]);
    CloseWriter();
  }
  int reader() const { return fds_[0]; }
  int writer() const { return fds_[1]; }
  void CloseWriter() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    fds_[1] = -1;
  }
  void Send(std::string_view text) {
    if (::write(fds_[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      throw std::runtime_error("write failed");
    }
  }
  std::string Drain() {
    std::string text;
    std::array<char, 4096> buffer;
    for (ssize_t count; (count = ::read(fds_[0], buffer.data(), buffer.size())) > 0;) {
      text.append(buffer.data(), static_cast<std::size_t>(count));
    }
    return text;
  }

 private:
  std::array<int, 2> fds_{-1, -1};
};

TEST(TextOutputTest, PrintsNumbersInDecimalAndTextAsItIs) {
  std::string text;
  TextOutput out(text);
  out << std::numeric_limits<std::int64_t>::min() << ' ' << std::numeric_limits<std::uint64_t>::max() << ' '
      << std::size_t{0} << ' ' << -7 << ' ' << static_cast<short>(300) << '|' << "" << std::string_view("\0x", 2)
      << std::string("end");
  EXPECT_EQ(text, "-9223372036854775808 18446744073709551615 0 -7 300|" + std::string("\0x", 2) + "end");
}

// stdout waits for a full buffer or a flush; stderr sends a line as soon as it ends.
TEST(TextOutputTest, TextReachesTheDescriptorWhenItsBufferingSays) {
  Pipe pipe;
  {
    TextOutput out(pipe.writer());
    out << "one\ntwo\n";
    EXPECT_EQ(pipe.Drain(), "");
    EXPECT_TRUE(out.Flush());
    EXPECT_EQ(pipe.Drain(), "one\ntwo\n");
    out << "left";
  }
  EXPECT_EQ(pipe.Drain(), "left");  // what is left goes out when the output ends

  TextOutput err(pipe.writer(), TextOutput::Buffering::kLines);
  err << "Error: " << 12;
  EXPECT_EQ(pipe.Drain(), "");
  err << " lines\nthen";  // a piece with a line end goes out whole
  EXPECT_EQ(pipe.Drain(), "Error: 12 lines\nthen");
  err << " more";
  EXPECT_EQ(pipe.Drain(), "");
  err.Flush();
  EXPECT_EQ(pipe.Drain(), " more");
}

// Text beyond what the buffer holds goes out in order, whatever size the pieces have.
TEST(TextOutputTest, LongOutputKeepsItsOrder) {
  Pipe pipe;
  std::string expected;
  std::string received;
  {
    TextOutput out(pipe.writer());
    const std::vector<std::size_t> sizes = {5000, 4000, 9000, 1, 8192, 20000, 3};
    char letter = 'a';
    for (const std::size_t size : sizes) {
      const std::string piece(size, letter++);
      out << piece;
      expected += piece;
      received += pipe.Drain();  // the pipe holds 64 KiB: emptied as it goes
    }
  }
  received += pipe.Drain();
  EXPECT_EQ(received.size(), expected.size());
  EXPECT_EQ(received, expected);
}

// The first failure is kept with its reason; nothing written after it arrives.
TEST(TextOutputTest, KeepsTheReasonOfTheFirstFailedWrite) {
  Pipe pipe;
  const int fd = ::dup(pipe.writer());
  ASSERT_GE(fd, 0);
  TextOutput out(fd);
  out << "lost";
  ::close(fd);
  EXPECT_FALSE(out.Flush());
  ASSERT_TRUE(out.failure().has_value());
  EXPECT_EQ(*out.failure(), "Bad file descriptor");
  out << std::string(10000, 'x');  // written through at once, yet never tried
  EXPECT_FALSE(out.Flush());
  EXPECT_EQ(*out.failure(), "Bad file descriptor");
  EXPECT_EQ(pipe.Drain(), "");

  std::string text;
  TextOutput string(text);
  string << "fine";
  EXPECT_TRUE(string.Flush());
  EXPECT_FALSE(string.failure().has_value());
}

// The stream made for code that writes to a std::ostream ends up in the same output.
TEST(TextOutputTest, AStreamOverTheOutputWritesThroughIt) {
  Pipe pipe;
  TextOutput err(pipe.writer(), TextOutput::Buffering::kLines);
  {
    TextOutputStream log(err);
    log << "zepbc lsp: " << 42 << '\n' << "partial";
    EXPECT_EQ(pipe.Drain(), "zepbc lsp: 42\n");
    log.flush();
    EXPECT_EQ(pipe.Drain(), "partial");
  }
}

// Lines as std::getline gives them: split over reads, empty ones, a last one without its
// line end; nothing after the end.
TEST(TextInputTest, ReadsLinesFromADescriptorAsTheyArrive) {
  Pipe pipe;
  TextInput in(pipe.reader());
  std::string line = "old";
  pipe.Send("first\n\nsec");
  EXPECT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "first");
  EXPECT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "");
  EXPECT_EQ(in.Unread(), "sec");
  pipe.Send("ond\r\nlast");
  pipe.CloseWriter();
  EXPECT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "second\r");
  EXPECT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(in.ReadLine(line));
  EXPECT_FALSE(in.ReadLine(line));
  EXPECT_EQ(in.ReadAll(), "");
}

TEST(TextInputTest, ReadsTheRestWholeAfterSomeLines) {
  Pipe pipe;
  std::string rest(100000, 'r');  // more than one read takes
  for (std::size_t at = 0; at < rest.size(); at += 1000) rest[at] = '\n';
  TextInput in(pipe.reader());
  pipe.Send("head\n");
  std::string line;
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "head");
  // The pipe is filled from a thread of its own, since it holds less than the rest.
  ::fcntl(pipe.reader(), F_SETFL, 0);
  ::fcntl(pipe.writer(), F_SETFL, 0);
  std::thread writer([&] {
    pipe.Send(rest);
    pipe.CloseWriter();
  });
  EXPECT_EQ(in.ReadAll(), rest);
  writer.join();

  TextInput text("a\nb");
  ASSERT_TRUE(text.ReadLine(line));
  EXPECT_EQ(text.Unread(), "b");
  EXPECT_EQ(text.ReadAll(), "b");
  EXPECT_FALSE(text.ReadLine(line));
}

// An input that cannot be read has ended; a missing one reads nothing.
TEST(TextInputTest, AnUnreadableDescriptorIsTheEnd) {
  const int fd = ::open("/", O_RDONLY | O_CLOEXEC);  // a directory: read() fails
  ASSERT_GE(fd, 0);
  TextInput directory(fd);
  std::string line;
  EXPECT_FALSE(directory.ReadLine(line));
  EXPECT_EQ(directory.ReadAll(), "");
  ::close(fd);
}

// A wait for a typed line ends when it is cancelled (a stop signal), keeping what was typed;
// the next read goes on from there. A bounded read of everything refuses more than its bound.
TEST(TextInputTest, AWaitForALineEndsWhenCancelledAndAReadAllIsBounded) {
  struct CancelAfter final : download::CancelCheck {
    int looks = 0;
    int cancelAt = 0;
    bool IsCancelled() override { return cancelAt != 0 && ++looks >= cancelAt; }
  };
  Pipe pipe;
  TextInput input(pipe.reader());
  pipe.Send("par");
  std::string line;
  CancelAfter stop;
  stop.cancelAt = 3;
  EXPECT_FALSE(input.ReadLine(line, stop));
  EXPECT_GE(stop.looks, 3);  // it waited until told to stop
  pipe.Send("tial\nnext");
  CancelAfter never;
  ASSERT_TRUE(input.ReadLine(line, never));
  EXPECT_EQ(line, "partial");

  EXPECT_EQ(input.ReadAll(3), std::nullopt);  // "next" is 4 bytes
  TextInput small(std::string_view("four"));
  EXPECT_EQ(small.ReadAll(4), "four");
  EXPECT_EQ(small.Source(), InputSource::kStream);
}

// A caller that waits only for the end: what comes is dropped and is no end; nothing
// waiting is no end either; the end is seen once the writer has gone, and stays. A string
// input has ended.
TEST(TextInputTest, SkippingToTheEndDropsWhatComesAndSeesTheEnd) {
  Pipe pipe;
  TextInput in(pipe.reader());
  pipe.Send("first\npartial");
  std::string line;
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(in.Unread(), "partial");
  EXPECT_FALSE(in.SkipAndCheckEnd());
  EXPECT_EQ(in.Unread(), "");
  EXPECT_FALSE(in.SkipAndCheckEnd());  // nothing has come
  pipe.Send(std::string(60000, 'x'));  // many reads' worth (the pipe holds 64 KiB)
  pipe.CloseWriter();
  bool ended = false;
  for (int look = 0; look < 10 && !ended; ++look) ended = in.SkipAndCheckEnd();
  EXPECT_TRUE(ended);
  EXPECT_TRUE(in.SkipAndCheckEnd());
  EXPECT_FALSE(in.ReadLine(line));

  TextInput text("a\nb");
  EXPECT_TRUE(text.SkipAndCheckEnd());
  EXPECT_FALSE(text.ReadLine(line));
}

}  // namespace
}  // namespace zepbc::cli
