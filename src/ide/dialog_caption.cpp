#include "ide/dialog_caption.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include <algorithm>

namespace zepbc::ide {

namespace {

// The icon, the iconify, maximise and close buttons and the gaps a title bar has beside its
// caption, generously: a caption that is a little short of room is still cut.
constexpr int kTitleBarExtras = 160;

}  // namespace

int CaptionWidth(const QString& caption, const QWidget& window) {
  QFont font = window.font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(caption) + kTitleBarExtras;
}

void FitToCaption(QDialog& dialog) {
  const int needed = CaptionWidth(dialog.windowTitle(), dialog);
  // A message box sizes itself from its contents on every show, ignoring a minimum width; a
  // spacer as wide as the caption across its grid is one of its contents.
  if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
      grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                    grid->columnCount());
    }
    return;
  }
  dialog.setMinimumWidth(std::max(dialog.minimumWidth(), needed));
}

}  // namespace zepbc::ide
