#pragma once

// The program's PRINT text as a console shows it: PRINT's CR LF becomes a plain line end.

#include <string>

namespace zepbc::simulator {

// Takes the text of `transcript` and drops what it took. A CR at the end is held back until
// the byte after it is known, unless `final`.
std::string TakeTranscriptText(std::string& transcript, bool final);

}  // namespace zepbc::simulator
