#pragma once

// A command that turns the event loop until it ends (a download, a print), watched meanwhile:
// `onPoll` runs every `interval` while `command` runs and may stop its timer.

#include <QTimer>

#include <chrono>
#include <functional>

namespace zepbc::ide::testing {

inline void RunWhilePolling(std::chrono::milliseconds interval, const std::function<void(QTimer&)>& onPoll,
                            const std::function<void()>& command) {
  QTimer poll;
  poll.setInterval(interval);
  QObject::connect(&poll, &QTimer::timeout, [&] { onPoll(poll); });
  poll.start();
  command();
  poll.stop();
}

}  // namespace zepbc::ide::testing
