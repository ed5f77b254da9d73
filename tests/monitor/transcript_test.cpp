#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/transcript.h"

namespace zepbc::monitor {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

constexpr TimeOfDay kNoon{12, 0, 0, 0};
constexpr TimeOfDay kLater{12, 0, 1, 250};

// A change of view draws again what was shown, as that view would have drawn it from the
// start; the lines sent stand on lines of their own, marked.
TEST(Transcript, RedrawsWhatWasShownInTheNewView) {
  Transcript transcript({ReceivedView::kText, false});
  std::string shown = transcript.Received(Bytes("READY\r\nPAR"), kNoon);
  shown += transcript.Sent("AT\x01", kLater);
  shown += transcript.Received(Bytes("TIAL\r"), kLater);
  EXPECT_EQ(shown, "READY\nPAR\n[sent] AT\\x01\nTIAL\n");

  struct Case {
    ViewOptions view;
    const char* drawn;
  };
  for (const Case& c : {
           Case{{ReceivedView::kText, true},
                "[12:00:00.000] READY\n[12:00:00.000] PAR\n[12:00:01.250] [sent] AT\\x01\n[12:00:01.250] TIAL\n"},
           Case{{ReceivedView::kHex, false},
                "00000000  52 45 41 44 59 0D 0A 50 41 52                    |READY..PAR|\n[sent] AT\\x01\n"
                "0000000A  54 49 41 4C 0D"},
           Case{{ReceivedView::kText, false}, "READY\nPAR\n[sent] AT\\x01\nTIAL\n"},
       }) {
    EXPECT_EQ(transcript.Redraw(c.view), c.drawn);
  }
  // What follows is drawn in the last view chosen.
  EXPECT_EQ(transcript.Received(Bytes("OK\r"), kLater), "OK\n");
  transcript.Clear();
  EXPECT_EQ(transcript.Redraw({ReceivedView::kText, false}), "");
}

// A continuous stream keeps the newest bytes only, about kKeptBytes of them.
TEST(Transcript, KeepsTheNewestBytesOfALongStream) {
  Transcript transcript({ReceivedView::kText, false});
  const std::string chunk(4096, 'x');
  const std::size_t chunks = Transcript::kKeptBytes / chunk.size() + 10;
  for (std::size_t i = 0; i < chunks; ++i) transcript.Received(Bytes(chunk), kNoon);
  transcript.Received(Bytes("END\r"), kNoon);
  const std::string drawn = transcript.Redraw({ReceivedView::kText, false});
  EXPECT_LE(drawn.size(), Transcript::kKeptBytes + chunk.size());
  EXPECT_GE(drawn.size(), Transcript::kKeptBytes - chunk.size());
  EXPECT_TRUE(drawn.ends_with("xEND\n"));
}

}  // namespace
}  // namespace zepbc::monitor
