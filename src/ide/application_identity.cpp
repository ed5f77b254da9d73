#include "ide/application_identity.h"

#include <QGuiApplication>

namespace zepbc::ide {

void SetApplicationIdentity() {
  QGuiApplication::setApplicationName("zepbc-ide");
  QGuiApplication::setOrganizationName("zepbc");
  QGuiApplication::setDesktopFileName("zepbc-ide");
}

}  // namespace zepbc::ide
