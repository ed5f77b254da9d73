#pragma once

// For the start-up benchmark (scripts/startup-bench.sh): once a window has been painted and
// its picture handed to the window system, "first-paint" goes to stdout and the application
// quits. zepbc-ide installs it only when ZEPBC_IDE_FIRST_PAINT_EXIT is set; the benchmark's
// bare window installs the same probe, so both are measured alike.

class QWidget;

namespace zepbc::ide {

inline constexpr const char* kFirstPaintProbeVariable = "ZEPBC_IDE_FIRST_PAINT_EXIT";

void InstallFirstPaintProbe(QWidget& window);

}  // namespace zepbc::ide
