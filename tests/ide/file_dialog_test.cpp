// The file dialogs show the filter texts letter for letter, and "All files (*.*)" lists every
// file, also one without a dot in its name.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>

#include "ide/user_interaction.h"

namespace zepbc::ide::testing {
namespace {

// The patterns Qt takes from a filter: those in its last parentheses.
QStringList PatternsOf(const QString& filter) {
  const qsizetype open = filter.lastIndexOf('(');
  return filter.sliced(open + 1, filter.size() - open - 2).split(' ', Qt::SkipEmptyParts);
}

bool Matches(const QString& filter, const QString& fileName) {
  for (const QString& pattern : PatternsOf(filter)) {
    const QRegularExpression wildcard(QRegularExpression::wildcardToRegularExpression(pattern),
                                      QRegularExpression::CaseInsensitiveOption);
    if (wildcard.match(fileName).hasMatch()) return true;
  }
  return false;
}

TEST(FileDialogTest, FilterTextsAreShownAsGivenAndAllFilesTakesNamesWithoutADot) {
  const QStringList shown{"Basic files (*.bas)", "All files (*.*)", "BASIC object programs {*.ZEP} (*.ZEP)"};
  QFileDialog dialog;
  ConfigureFileDialog(dialog, {nullptr, "Open", shown, QString(), QString()}, false);
  auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
  ASSERT_NE(types, nullptr);
  QStringList texts;
  for (int i = 0; i < types->count(); ++i) texts << types->itemText(i);
  EXPECT_EQ(texts, shown);

  const QStringList filters = dialog.nameFilters();
  ASSERT_EQ(filters.size(), 3);
  EXPECT_TRUE(Matches(filters[0], "PROG.BAS"));
  EXPECT_FALSE(Matches(filters[0], "PROG"));
  EXPECT_TRUE(Matches(filters[1], "PROG"));
  EXPECT_TRUE(Matches(filters[1], "prog.bas"));
  EXPECT_TRUE(Matches(filters[2], "prog.zep"));
  EXPECT_FALSE(Matches(filters[2], "prog.bas"));
}

// A label shown alone, with its patterns apart: the object program filter shows its text
// once and matches NAME.zep (what a compile writes) as well as NAME.ZEP, in any dialog.
TEST(FileDialogTest, ALabelWithSeparatePatternsIsShownOnce) {
  QFileDialog dialog;
  ConfigureFileDialog(dialog, {nullptr, "Download", {"BASIC object programs {*.ZEP}\t*.ZEP *.zep"}, QString(), "ZEP"},
                      false);
  auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
  ASSERT_NE(types, nullptr);
  ASSERT_EQ(types->count(), 1);
  EXPECT_EQ(types->itemText(0), "BASIC object programs {*.ZEP}");
  EXPECT_EQ(PatternsOf(dialog.nameFilters()[0]), (QStringList{"*.ZEP", "*.zep"}));
}

}  // namespace
}  // namespace zepbc::ide::testing
