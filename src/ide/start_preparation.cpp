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

StartPreparation::StartPreparation()
    : iconPictures_(std::async(std::launch::async, DecodeWindowIconPictures)),
      fontDatabase_(std::async(std::launch::async, FillFontDatabase)),
      sessionBus_(std::async(std::launch::async, ConnectSessionBus)) {}

StartPreparation::~StartPreparation() {
  if (iconPictures_.valid()) iconPictures_.wait();
  fontDatabase_.wait();
  sessionBus_.wait();
}

std::vector<QImage> StartPreparation::windowIconPictures() { return iconPictures_.get(); }

}  // namespace zepbc::ide
