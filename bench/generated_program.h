#pragma once

// The generated programs the benchmarks compile: units of ten source lines mixing the core
// statements (blocks, loops, labels, assignments, PRINT and string constants), each balanced.

#include <string>

namespace zepbc::bench {

inline std::string GeneratedUnit(int unit) {
  const std::string n = std::to_string(unit % 50);
  std::string text;
  text += "L" + std::to_string(unit) + ":\r\n";
  text += "FOR I = 1 TO 10 STEP 2\r\n";
  text += "  A" + n + " = A" + n + " + I * (B - 3) / 2\r\n";
  text += "  IF A" + n + " > 100 AND B <> 2 THEN\r\n";
  text += "    PRINT \"big\"; A" + n + ", B\r\n";
  text += "  ELSE IF B = 1 THEN\r\n";
  text += "    S$ = \"one\" + T$\r\n";
  text += "  END IF\r\n";
  text += "NEXT I\r\n";
  text += "IF B = 0 THEN GOTO L" + std::to_string(unit) + " ELSE B = B - 1\r\n";
  return text;
}

}  // namespace zepbc::bench
