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
  // `keepEnabled`, when given, stays enabled with everything inside it: a disabled editor
  // draws in the disabled colours, also on the pages it prints.
  explicit FrameDisabler(QWidget& frame, QWidget* keepEnabled = nullptr) { disableAround(frame, keepEnabled); }
  ~FrameDisabler() {
    for (const QPointer<QWidget>& child : disabled_) {
      if (child) child->setEnabled(true);
    }
  }
  FrameDisabler(const FrameDisabler&) = delete;
  FrameDisabler& operator=(const FrameDisabler&) = delete;

 private:
  void disableAround(QWidget& parent, QWidget* keep) {
    for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->isWindow() || child == keep || !child->isEnabled()) continue;
      if (keep != nullptr && child->isAncestorOf(keep)) {
        disableAround(*child, keep);
        continue;
      }
      child->setEnabled(false);
      disabled_.emplace_back(child);
    }
  }

  std::vector<QPointer<QWidget>> disabled_;
};

}  // namespace zepbc::ide
