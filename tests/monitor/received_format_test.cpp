/*
 * Feeds bytes to a ReceivedFormatter and compares the text it shows, in plain and hex views, with
 * and without timestamps; then checks the line ends added to sent lines and the cutting of typed
 * text into lines. Both ReceivedFormatter and TypedLines keep an unfinished line between Feed
 * calls, so Finish must come last to close or hand over what is left.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/line_end.h"
#include "monitor/received_format.h"
#include "monitor/typed_lines.h"

namespace zepbc::monitor {
namespace {

// Where char is signed, '\xFF' is -1 and becomes 255 here, the byte that was meant.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

constexpr TimeOfDay kNoon{12, 0, 0, 0};

// The whole input at once, and the same input one byte at a time: the text must not depend
// on how the port cut it up.
std::string FormatWhole(ViewOptions options, std::string_view received) {
  ReceivedFormatter formatter(options);
  std::string text = formatter.Feed(Bytes(received), kNoon);
  return text + formatter.Finish();
}

std::string FormatByteByByte(ViewOptions options, std::string_view received) {
  ReceivedFormatter formatter(options);
  std::string text;
  for (const char c : received) text += formatter.Feed(Bytes(std::string_view(&c, 1)), kNoon);
  return text + formatter.Finish();
}

struct FormatCase {
  std::string_view name;
  ViewOptions options;
  std::string_view received;
  std::string_view shown;
};

constexpr ViewOptions kText{};
constexpr ViewOptions kHex{ReceivedView::kHex, false};

// The control-byte input gives its length, 6, because the literal holds a zero byte that would
// otherwise end it. In the empty-lines case CR, CR LF and LF make three line ends out of four
// bytes. The second hex row starts at 00000010, which is 16.
const FormatCase kFormatCases[] = {
    {"printable", kText, "OK 12", "OK 12\n"},
    {"each line end once", kText, "a\rb\nc\r\nd", "a\nb\nc\nd\n"},
    {"empty lines are kept", kText, "\r\r\n\n", "\n\n\n"},
    {"LF CR is two line ends", kText, "a\n\rb", "a\n\nb\n"},
    {"control and high bytes", kText, std::string_view("\x02\x00\t\x7F\x80\xFF", 6), "\\x02\\x00\\x09\\x7F\\x80\\xFF\n"},
    {"a backslash cannot pose as an escape", kText, "\\x41", "\\\\x41\n"},
    {"nothing received", kText, "", ""},
    {"hex: short row padded", kHex, "AB\r",
     "00000000  41 42 0D                                         |AB.|\n"},
    {"hex: full row then the next offset", kHex, "0123456789abcdef\x01",
     "00000000  30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66  |0123456789abcdef|\n"
     "00000010  01                                               |.|\n"},
};

TEST(ReceivedFormatTest, ShowsBytesTheSameHoweverTheyArrive) {
  for (const FormatCase& test : kFormatCases) {
    EXPECT_EQ(FormatWhole(test.options, test.received), test.shown) << test.name;
    EXPECT_EQ(FormatByteByByte(test.options, test.received), test.shown) << test.name;
  }
}

// A line's timestamp is the arrival of its first byte; the LF of a CR LF that comes later
// opens no line of its own.
TEST(ReceivedFormatTest, TimestampsMarkEachLineWithItsFirstByte) {
  ReceivedFormatter formatter({ReceivedView::kText, true});
  // The parts are padded: 9 shows as 09 and 42 ms as 042.
  std::string text = formatter.Feed(Bytes("ab"), {9, 5, 7, 42});
  text += formatter.Feed(Bytes("c\r"), {9, 5, 8, 0});
  text += formatter.Feed(Bytes("\n"), {9, 5, 9, 0});
  text += formatter.Feed(Bytes("d"), {23, 59, 59, 999});
  text += formatter.Finish();
  EXPECT_EQ(text, "[09:05:07.042] abc\n[23:59:59.999] d\n");
}

TEST(ReceivedFormatTest, TimestampsMarkEachHexRow) {
  ReceivedFormatter formatter({ReceivedView::kHex, true});
  std::string text = formatter.Feed(Bytes("0123456789abcdef"), {1, 2, 3, 4});
  // Sixteen bytes fill the first row, so Z opens the second and takes the later time.
  text += formatter.Feed(Bytes("Z"), {1, 2, 3, 5});
  text += formatter.Finish();
  EXPECT_EQ(text,
            "[01:02:03.004] 00000000  30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66  |0123456789abcdef|\n"
            "[01:02:03.005] 00000010  5A                                               |Z|\n");
}

TEST(ReceivedFormatTest, FinishOnlyEndsAnUnfinishedLine) {
  ReceivedFormatter formatter(kText);
  // The CR alone ends the line at once, without waiting for a possible LF, which leaves Finish
  // nothing to do.
  EXPECT_EQ(formatter.Feed(Bytes("ab\r"), kNoon), "ab\n");
  EXPECT_EQ(formatter.Finish(), "");
  EXPECT_EQ(formatter.Feed(Bytes("c"), kNoon), "c");
  EXPECT_EQ(formatter.Finish(), "\n");
}

TEST(ReceivedFormatTest, LocalTimeOfDayKeepsTheMilliseconds) {
  const auto time = std::chrono::system_clock::from_time_t(1'000'000'000) + std::chrono::milliseconds(250);
  // Hours and minutes depend on the local time zone, so they are not checked.
  const TimeOfDay day = LocalTimeOfDay(time);
  EXPECT_EQ(day.milliseconds, 250);
  EXPECT_EQ(day.seconds, 40);  // 1e9 s is 01:46:40 UTC; every zone is whole minutes off it
}

TEST(TypedLinesTest, EveryLineEndChoiceFollowsTheLine) {
  const std::pair<LineEnd, std::string_view> kCases[] = {
      {LineEnd::kNone, "AT"}, {LineEnd::kCr, "AT\r"}, {LineEnd::kLf, "AT\n"}, {LineEnd::kCrLf, "AT\r\n"}};
  for (const auto& [end, sent] : kCases) EXPECT_EQ(OutgoingLine("AT", end), Bytes(sent)) << RowOf(end).name;
  // A line end added to one table but not the other changes one size and fails here.
  EXPECT_EQ(kLineEndNames.size(), std::size(kLineEnds));
}

TEST(TypedLinesTest, CutsPiecesIntoLinesWithoutTheirBreaks) {
  TypedLines lines;
  EXPECT_TRUE(lines.Feed("HEL").empty());
  // HEL was held back and joins LO; CR LF is one break, the second LF after A makes an empty line,
  // and B is held until Finish.
  EXPECT_EQ(lines.Feed("LO\r\nA\n\nB"), (std::vector<std::string>{"HELLO", "A", ""}));
  EXPECT_EQ(lines.Finish(), (std::vector<std::string>{"B"}));
  EXPECT_TRUE(lines.Finish().empty());
}

}  // namespace
}  // namespace zepbc::monitor
