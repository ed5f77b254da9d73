#include "ide/output_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSizeGrip>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zepbc::ide {

std::optional<int> ListedSourceLine(QByteArrayView listingLine) {
  constexpr QByteArrayView kPrefix = "Line ";
  if (!listingLine.startsWith(kPrefix)) return std::nullopt;
  const QByteArrayView rest = listingLine.sliced(kPrefix.size());
  const qsizetype colon = rest.indexOf(':');
  if (colon < 0) return std::nullopt;
  bool ok = false;
  const int line = rest.first(colon).trimmed().toInt(&ok);
  if (!ok || line < 1) return std::nullopt;
  return line;
}

std::vector<int> ListedSourceLines(std::span<const std::uint8_t> listing) {
  std::vector<int> lines;
  const QByteArrayView all(listing.data(), static_cast<qsizetype>(listing.size()));
  qsizetype start = 0;
  while (start < all.size()) {
    qsizetype end = all.indexOf('\n', start);
    if (end < 0) end = all.size();
    if (auto line = ListedSourceLine(all.sliced(start, end - start))) lines.push_back(*line);
    start = end + 1;
  }
  return lines;
}

OutputWindow::OutputWindow(QWidget* parent) : QFrame(parent) {
  setObjectName("Output");
  setWindowTitle("Output Window");
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
  setAutoFillBackground(true);

  titleBar_ = new QWidget(this);
  titleBar_->setObjectName("OutputTitle");
  titleBar_->setAutoFillBackground(true);
  QPalette titlePalette = titleBar_->palette();
  titlePalette.setColor(QPalette::Window, titlePalette.color(QPalette::Highlight));
  titlePalette.setColor(QPalette::WindowText, titlePalette.color(QPalette::HighlightedText));
  titleBar_->setPalette(titlePalette);
  auto* caption = new QLabel("Output Window", titleBar_);
  auto* closeBox = new QToolButton(titleBar_);
  closeBox->setObjectName("OutputClose");
  closeBox->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  closeBox->setAutoRaise(true);
  auto* titleLayout = new QHBoxLayout(titleBar_);
  titleLayout->setContentsMargins(4, 1, 1, 1);
  titleLayout->addWidget(caption, 1);
  titleLayout->addWidget(closeBox);
  titleBar_->installEventFilter(this);
  caption->installEventFilter(this);
  connect(closeBox, &QToolButton::clicked, this, &QWidget::hide);

  editor_ = new QsciScintilla(this);
  editor_->setObjectName("OutputEditor");
  editor_->setUtf8(false);
  QFont courier("Courier");
  courier.setStyleHint(QFont::TypeWriter);
  editor_->setFont(courier);
  editor_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  editor_->setMarginWidth(1, 0);  // a listing needs no symbol margin
  connect(editor_, &QsciScintillaBase::SCN_DOUBLECLICK, this, [this](int, int line, int) {
    if (auto sourceLine = ListedSourceLine(listingLine(line))) emit sourceLineRequested(*sourceLine);
  });

  auto* grip = new QSizeGrip(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(0);
  layout->addWidget(titleBar_);
  layout->addWidget(editor_, 1);
  layout->addWidget(grip, 0, Qt::AlignRight | Qt::AlignBottom);

  setGeometry(380, 0, 320, 400);
  hide();
}

void OutputWindow::showListing(std::span<const std::uint8_t> listing) {
  editor_->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
  editor_->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(listing.size()),
                         reinterpret_cast<const char*>(listing.data()));
  editor_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
  editor_->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0L);
}

QByteArray OutputWindow::listingLine(int zeroBasedLine) const {
  return editor_->text(zeroBasedLine).toLatin1();
}

// Dragging the caption moves the window inside the client area.
bool OutputWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      dragging_ = true;
      dragOffset_ = mouse->globalPosition().toPoint() - pos();
      raise();
      return true;
    }
  } else if (event->type() == QEvent::MouseMove && dragging_) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    QPoint target = mouse->globalPosition().toPoint() - dragOffset_;
    // Some of the caption always stays inside the client area, so the window can be reached.
    if (const QWidget* client = parentWidget()) {
      constexpr int kReachable = 40;
      target.setX(std::clamp(target.x(), kReachable - width(), client->width() - kReachable));
      target.setY(std::clamp(target.y(), 0, std::max(0, client->height() - titleBar_->height())));
    }
    move(target);
    return true;
  } else if (event->type() == QEvent::MouseButtonRelease && dragging_) {
    dragging_ = false;
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace zepbc::ide
