#pragma once

// While a print or a download pumps events, the frame's own widgets take no input; its
// dialogs (the abort dialog, the progress window) stay usable, which disabling the frame
// itself would not allow.

#include <QPointer>
#include <QWidget>

#include <vector>

namespace zepbc::ide {

class FrameDisabler {
 public:
  explicit FrameDisabler(QWidget& frame) {
    for (QWidget* child : frame.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!child->isWindow() && child->isEnabled()) {
        child->setEnabled(false);
        disabled_.emplace_back(child);
      }
    }
  }
  ~FrameDisabler() {
    for (const QPointer<QWidget>& child : disabled_) {
      if (child) child->setEnabled(true);
    }
  }
  FrameDisabler(const FrameDisabler&) = delete;
  FrameDisabler& operator=(const FrameDisabler&) = delete;

 private:
  std::vector<QPointer<QWidget>> disabled_;
};

}  // namespace zepbc::ide
