/*
 * Drops the CR of each CR LF pair and keeps a CR before any other byte.
 */
#include "simulator/transcript.h"

namespace zepbc::simulator {

std::string TakeTranscriptText(std::string& transcript, bool final) {
  std::string text;
  std::size_t taken = 0;
  while (taken < transcript.size()) {
    const char c = transcript[taken];
    if (c == '\r') {
      // With "A" and a CR left, "A" is returned and the CR stays in transcript.
      if (taken + 1 == transcript.size() && !final) break;
      if (taken + 1 < transcript.size() && transcript[taken + 1] == '\n') {
        ++taken;
        continue;
      }
    }
    text += c;
    ++taken;
  }
  transcript.erase(0, taken);
  return text;
}

}  // namespace zepbc::simulator
