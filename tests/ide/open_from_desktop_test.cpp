// What a file manager's "open with" hands the IDE: an object program goes to the download,
// asking for the port as Compile > Download does once the file is chosen.

#include <QFile>

#include "settings/settings_file.h"

#include "support/ide_fixture.h"

namespace zepbc::ide::testing {
namespace {

using OpenFromDesktopTest = IdeTest;

TEST_F(OpenFromDesktopTest, AnObjectProgramAsksForThePortOfItsDownload) {
  // Any readable object file will do, with a usable settings file beside it: the port dialog
  // comes before the object program is checked or anything is sent.
  const QString object = path("PROG.ZEP");
  QFile file(object);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("object");
  file.close();
  settings::ProjectSettings defaults;
  ASSERT_TRUE(settings::WriteSettingsFile(path("PROG.ini").toStdString(), defaults).ok());
  user.dialogs.push_back([](QDialog&) { return QDialog::Rejected; });
  window->downloadObjectProgram(object);
  settle();
  EXPECT_EQ(user.dialogNames, std::vector<QString>{"ComPropertiesDlg"});
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(OpenFromDesktopTest, AMissingObjectProgramSaysSo) {
  window->downloadObjectProgram(path("GONE.ZEP"));
  settle();
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "Can't open the file!\nNo such file or directory");
  EXPECT_TRUE(user.dialogNames.empty());
}

}  // namespace
}  // namespace zepbc::ide::testing
