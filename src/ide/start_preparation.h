#pragma once

// What the start of the IDE gets ready on other threads while the main window makes its
// widgets (widgets and pixmaps are made on the main thread only):
// - the window icon's pictures, decoded from the shipped PNG files (decoding them, and loading
//   the image format plugins that the first picture read asks, cost the start more than a
//   millisecond);
// - the font database, filled from the system's font configuration when the first text is
//   measured (about 5 ms; its functions may be called from any thread);
// - the connection to the session bus. The accessibility bridge, made when the first widget
//   reports to it, connects to that bus and waits until it is connected, or known to be
//   missing, which first tries to start one: about 2 ms in a session without a bus. The bus
//   connection is one per process, so connecting to it here lets that wait pass meanwhile.

#include <QImage>

#include <future>
#include <vector>

namespace zepbc::ide {

class StartPreparation {
 public:
  StartPreparation();  // starts the work
  ~StartPreparation();  // waits for what still runs
  StartPreparation(const StartPreparation&) = delete;
  StartPreparation& operator=(const StartPreparation&) = delete;

  // The window icon in the sizes it is shipped in, in the pixel format a pixmap keeps;
  // waits for their decoding.
  std::vector<QImage> windowIconPictures();

 private:
  std::future<std::vector<QImage>> iconPictures_;
  std::future<void> fontDatabase_;
  std::future<void> sessionBus_;
};

// The shipped window icon files, smallest first.
inline constexpr const char* kWindowIconFiles[] = {":/zepbc/zepbc-ide-64.png", ":/zepbc/zepbc-ide-256.png"};

}  // namespace zepbc::ide
