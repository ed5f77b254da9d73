#include "ide/first_paint_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace zepbc::ide {

namespace {

// Watches the window and its children for their first paint; the report waits for the event
// loop's next turn, when the painted picture has been flushed to the window system.
class FirstPaintProbe : public QObject {
 public:
  explicit FirstPaintProbe(QWidget& window) : QObject(&window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !reported_) {
      reported_ = true;
      QTimer::singleShot(0, this, [] {
        std::fputs("first-paint\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool reported_ = false;
};

}  // namespace

void InstallFirstPaintProbe(QWidget& window) {
  auto* probe = new FirstPaintProbe(window);
  window.installEventFilter(probe);
  for (QWidget* child : window.findChildren<QWidget*>()) child->installEventFilter(probe);
}

}  // namespace zepbc::ide
