// zepbc new: writes a program and its settings file from a template, never over a file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/test_input.h"
#include "base/file_io.h"
#include "common/file_names.h"
#include "common/test_input.h"
#include "cli/support/command_runner.h"
#include "settings/settings_file.h"
#include "templates/program_templates.h"

namespace zepbc::cli {
namespace {

using testing::Zepbc;
namespace st = settings;
namespace tp = templates;

// Takes dir_ and Write from ScratchFolderTest. The folder has to be empty when a test starts,
// because the last test counts the files in it.
class NewCommandTest : public testing::ScratchFolderTest {};

TEST_F(NewCommandTest, WritesTheTemplateAndItsSettingsForTheTarget) {
  const std::string program = (dir_ / "lookup.bas").string();
  const auto run = Zepbc({"new", "--template", "dbf-lookup", "--target", "alder", program});
  // A failed run stops the test here, since the lines below use the contents of files that would
  // not have been written.
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "Wrote " + program + " (DBF Lookup) and its Alder settings file\n");
  const tp::ProgramTemplate& source = *tp::FindProgramTemplate("dbf-lookup");
  // The expected bytes come from the template functions themselves, so the wording of a template
  // can change without breaking this test; what is checked is that the command writes them
  // unaltered.
  EXPECT_EQ(base::ReadFileBytes(program, zepbc::testing::kAnyTestInput)->bytes, tp::TemplateProgramBytes(source));
  auto expected = tp::TemplateSettings(source, st::kAlder);
  // The settings file stands beside the program with the extension replaced: lookup.bas gives
  // lookup.ini.
  EXPECT_EQ(base::ReadFileBytes(dir_ / "lookup.ini", zepbc::testing::kAnyTestInput)->bytes, st::EncodeSettingsFile(expected));
  // What was written is a program the compiler takes, with the target from its settings file.
  const auto check = Zepbc({"check", program});
  EXPECT_EQ(check.status, 0) << check.err;
}

TEST_F(NewCommandTest, DefaultsToTheMinimalTemplateForBirch) {
  const std::string program = (dir_ / "start.bas").string();
  ASSERT_EQ(Zepbc({"new", program}).status, 0);
  // The default is looked up through kDefaultTemplateName, so choosing another default template
  // needs no change here, while the default target is fixed as Birch below.
  EXPECT_EQ(base::ReadFileBytes(program, zepbc::testing::kAnyTestInput)->bytes,
            tp::TemplateProgramBytes(*tp::FindProgramTemplate(tp::kDefaultTemplateName)));
  st::ProjectSettings read;
  const auto image = base::ReadFileBytes(dir_ / "start.ini", zepbc::testing::kAnyTestInput)->bytes;
  // The file is read back as settings, not compared byte by byte, because only the target matters
  // here; kApplied makes sure that `read` was filled from it.
  ASSERT_EQ(st::ReadProgramSettings(image, read), st::ProgramSettingsStatus::kApplied);
  EXPECT_EQ(read.targetTerminal, st::kBirch);
}

TEST_F(NewCommandTest, ListsEveryTemplate) {
  const auto run = Zepbc({"new", "--list"});
  ASSERT_EQ(run.status, 0);
  // Checks that each name and description appears somewhere in the list; their order and layout
  // are left free.
  for (const tp::ProgramTemplate& program : tp::ProgramTemplates()) {
    EXPECT_NE(run.out.find(std::string(program.name)), std::string::npos) << program.name;
    EXPECT_NE(run.out.find(std::string(program.description)), std::string::npos) << program.name;
  }
}

TEST_F(NewCommandTest, RefusesWithoutWritingAnything) {
  // Only the settings file exists, not job.bas. The command must look for both before it writes
  // either, or the first case would leave a program without its settings.
  const std::string existing = Write("job.ini", "keep");
  struct Case {
    std::vector<std::string_view> args;
    std::string errStart;
  };
  const std::string program = (dir_ / "job.bas").string();
  const std::string text = (dir_ / "prog.txt").string();
  const std::string noExtension = (dir_ / "noext").string();
  // 300 letters and ".bas" make 304 characters, more than the 255 that common file systems allow
  // in one name.
  const std::string tooLong = (dir_ / (std::string(300, 'n') + ".bas")).string();
  // The cases with a wrong template or target name other.bas, which does not exist, so that the
  // option is the only reason to refuse. For Windows the expected text of the last case cuts the 4
  // characters of ".bas" off and puts ".ini" in their place.
  const Case cases[] = {
      {{"new", program}, "zepbc new: " + (dir_ / "job.ini").string() + " already exists"},
      {{"new", "--template", "nope", (dir_ / "other.bas").string()}, "zepbc new: unknown template 'nope'"},
      {{"new", "--target", "oak", (dir_ / "other.bas").string()}, "zepbc new: unknown target 'oak'"},
      {{"new"}, "zepbc new: FILE.bas is missing"},
      {{"new", text}, "zepbc new: the program must be named *.bas"},
      {{"new", noExtension}, "zepbc new: the program must be named *.bas"},
      // The system's reason, not "already exists", for a name it cannot look up (Windows
      // finds no such file, and refuses it when the settings file is written).
      {{"new", tooLong},
       zepbc::testing::kWindowsFileNames
           ? "zepbc new: Can't create the file " + tooLong.substr(0, tooLong.size() - 4) + ".ini: File name too long"
           : "zepbc new: " + tooLong + ": File name too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errStart);
    const auto run = Zepbc(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Compares only as much of the message as the case gives, since a usage hint or a system's
    // reason may follow.
    EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart) << run.err;
  }
  EXPECT_EQ(base::ReadFileBytes(existing, zepbc::testing::kAnyTestInput)->bytes, (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++files;
  // All cases share the folder, so a file left behind by any of them would raise the count above
  // the one file written at the start.
  EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace zepbc::cli
