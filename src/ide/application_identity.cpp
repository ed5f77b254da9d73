#include "ide/application_identity.h"

#include <QGuiApplication>

#include "version.h"

namespace zepbc::ide {

void SetApplicationIdentity() {
  QGuiApplication::setApplicationName("zepbc-ide");
  QGuiApplication::setApplicationVersion(QString::fromLatin1(zepbc::Version()));
  QGuiApplication::setOrganizationName("zepbc");
  QGuiApplication::setDesktopFileName("zepbc-ide");
}

}  // namespace zepbc::ide
