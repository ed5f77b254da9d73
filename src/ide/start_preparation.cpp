#include "ide/start_preparation.h"

#include <QDBusConnection>
#include <QFontDatabase>

namespace zepbc::ide {

namespace {

std::vector<QImage> DecodeWindowIconPictures() {
  std::vector<QImage> pictures;
  for (const char* file : kWindowIconFiles) {
    pictures.push_back(QImage(file, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }
  return pictures;
}

void FillFontDatabase() { static_cast<void>(QFontDatabase::families()); }

void ConnectSessionBus() { static_cast<void>(QDBusConnection::sessionBus()); }

}  // namespace

// On a thread of its own, or, where none can be started, on the caller's when waited for.
constexpr auto kBeside = std::launch::async | std::launch::deferred;

StartPreparation::StartPreparation()
    : iconPictures_(std::async(kBeside, DecodeWindowIconPictures)),
      fontDatabase_(std::async(kBeside, FillFontDatabase)),
      sessionBus_(std::async(kBeside, ConnectSessionBus)) {}

StartPreparation::~StartPreparation() {
  if (iconPictures_.valid()) iconPictures_.wait();
  fontDatabase_.wait();
  sessionBus_.wait();
}

std::vector<QImage> StartPreparation::windowIconPictures() { return iconPictures_.get(); }

}  // namespace zepbc::ide
