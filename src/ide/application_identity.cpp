#include "ide/application_identity.h"

#include <QGuiApplication>

#include "version.h"

namespace zepbc::ide {

void SetApplicationIdentity() {
  QGuiApplication::setApplicationName("zepbc-ide");
  QGuiApplication::setApplicationVersion(QString::fromLatin1(zepbc::Version()));
  QGuiApplication::setOrganizationName("zepbc");
  // The desktop entry is named after the application id, as AppStream asks.
  QGuiApplication::setDesktopFileName("org.tamsel.zepbc_ide");
}

}  // namespace zepbc::ide
