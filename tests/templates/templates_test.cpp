// Program templates and the example catalogue: every template compiles for every target, its
// settings are what its program needs, `WriteNewProgram` never replaces a file, and the
// catalogue and the examples folder list the same programs.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "common/file_names.h"
#include "common/temp_folder.h"
#include "common/test_input.h"
#include "compiler/compile_session.h"
#include "compiler/work_files.h"
#include "settings/settings_file.h"
#include "templates/data_locations.h"
#include "templates/example_catalogue.h"
#include "templates/program_templates.h"

namespace zepbc::templates {
namespace {

namespace fs = std::filesystem;
namespace st = settings;

// The tests below loop over this list, so a target that is not entered here is not checked by
// them.
constexpr st::TargetTerminal kTargets[] = {st::kAlder, st::kBirch, st::kCedar};

// Both passes over the program as the IDE's work copy holds it; the error listing of both.
std::string CompileListing(const std::vector<std::uint8_t>& text, st::TargetTerminal target, bool& built) {
  // Both passes read this one work copy and write to the one listing, so the text returned holds
  // the messages of either pass.
  compiler::MemoryWorkCopy source(compiler::MakeWorkCopy(text));
  compiler::MemoryErrorListing listing;
  compiler::CompileSession session(target);
  session.RunPass(language::CompilePass::kPass1, &source, &listing);
  // Pass 2 runs only when pass 1 succeeded; after a failed pass 1 the listing holds its errors
  // alone.
  if (session.state().pass1Ok) session.RunPass(language::CompilePass::kPass2, &source, &listing);
  // Reported apart from the listing, because an empty listing alone does not prove that an object
  // program came out.
  built = session.ObjectProgram().has_value();
  return listing.Text();
}

// Owns a new folder for one test or one loop round. The destructor removes it with its contents,
// also when an ASSERT leaves the test early or a loop moves on with continue.
class TempFolder {
 public:
  TempFolder() : path_(zepbc::testing::MakeTempFolder("zepbc-templates-")) {}
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(ProgramTemplatesTest, EveryTemplateCompilesForEveryTarget) {
  // Without this check an empty table would let the loops below pass without compiling anything.
  ASSERT_FALSE(ProgramTemplates().empty());
  for (const ProgramTemplate& program : ProgramTemplates()) {
    for (const st::TargetTerminal target : kTargets) {
      SCOPED_TRACE(std::string(program.name) + " for " + std::string(st::TargetName(target)));
      bool built = false;
      EXPECT_EQ(CompileListing(TemplateProgramBytes(program), target, built), "");
      EXPECT_TRUE(built);
    }
  }
}

TEST(ProgramTemplatesTest, NamesAreUniqueAndTheDefaultExists) {
  std::set<std::string_view> names;
  for (const ProgramTemplate& program : ProgramTemplates()) {
    EXPECT_TRUE(names.insert(program.name).second) << program.name;
    // Compares addresses, not contents: the lookup has to return the table's own entry. With two
    // entries of one name, at least one of them would fail here.
    EXPECT_EQ(FindProgramTemplate(program.name), &program);
  }
  EXPECT_NE(FindProgramTemplate(kDefaultTemplateName), nullptr);
  EXPECT_EQ(FindProgramTemplate("no-such-template"), nullptr);
}

TEST(ProgramTemplatesTest, ProgramBytesHaveCrLfLineEnds) {
  const auto bytes = TemplateProgramBytes(*FindProgramTemplate(kDefaultTemplateName));
  // Needed before the two reads from the end, which would go outside an empty or one-byte text.
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[bytes.size() - 2], '\r');
  EXPECT_EQ(bytes.back(), '\n');
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') {
      // A line feed as the very first byte has nothing before it, so 0 stands in and the
      // comparison fails instead of reading at index -1.
      EXPECT_EQ(i > 0 ? bytes[i - 1] : 0, '\r') << "at " << i;
    }
}

// The DBF lookup needs its article file in the form the target stores; the others keep the
// defaults `zepbc settings init` writes.
TEST(ProgramTemplatesTest, SettingsFitTheProgramInTheTargetsForm) {
  for (const st::TargetTerminal target : kTargets) {
    SCOPED_TRACE(std::string(st::TargetName(target)));
    st::ProjectSettings defaults;
    st::ApplyTargetChoice(defaults, target);

    const auto plain = TemplateSettings(*FindProgramTemplate("data-entry"), target);
    // Comparing the encoded files covers each setting that is stored, without naming the fields
    // one by one.
    EXPECT_EQ(st::EncodeSettingsFile(plain), st::EncodeSettingsFile(defaults));

    const auto dbf = TemplateSettings(*FindProgramTemplate("dbf-lookup"), target);
    EXPECT_EQ(dbf.targetTerminal, target);
    // Cedar takes its DBF layout from dbf17 and the other targets from dbf8. Both forms must
    // describe the same file: 40-byte records with one key of length 13 at offset 1.
    if (target == st::kCedar) {
      EXPECT_EQ(dbf.dbf17[0].recordLength, 40);
      EXPECT_EQ(dbf.dbf17[0].indexCount, 1);
      EXPECT_EQ(dbf.dbf17[0].keys[0].offset, 1);
      EXPECT_EQ(dbf.dbf17[0].keys[0].length, 13);
      EXPECT_EQ(dbf.dbf8[0].recordLength, 0) << "the other form keeps its contents";
    } else {
      EXPECT_EQ(dbf.dbf8[0].recordLength, 40);
      // In this form the number of keys shares its field with other data, so it has to be masked
      // out before it is compared.
      EXPECT_EQ(dbf.dbf8[0].countAndSd & st::kDbfCountMask, 1);
      EXPECT_EQ(dbf.dbf8[0].keys[0].offset, 1);
      EXPECT_EQ(dbf.dbf8[0].keys[0].length, 13);
    }
    // What is written is what is read back.
    st::ProjectSettings read;
    const auto image = st::EncodeSettingsFile(dbf);
    ASSERT_EQ(st::ReadProgramSettings(image, read), st::ProgramSettingsStatus::kApplied);
    // Encoding what was read must give the same bytes again; a setting lost or changed on the way
    // in would show as a difference.
    EXPECT_EQ(st::EncodeSettingsFile(read), image);
  }
}

TEST(WriteNewProgramTest, WritesTheProgramAndItsSettingsFile) {
  TempFolder folder;
  const fs::path program = folder.path() / "lookup.bas";
  const ProgramTemplate& source = *FindProgramTemplate("dbf-lookup");
  ASSERT_TRUE(WriteNewProgram(program, source, st::kCedar).ok());

  const auto text = base::ReadFileBytes(program, zepbc::testing::kAnyTestInput);
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text->bytes, TemplateProgramBytes(source));
  // The settings file takes the program's name with the extension .ini and lies in the same
  // folder.
  const auto settingsFile = st::LoadSettingsFile(folder.path() / "lookup.ini");
  ASSERT_EQ(settingsFile.state, st::SettingsFileLoad::State::kLoaded);
  auto expected = TemplateSettings(source, st::kCedar);
  EXPECT_EQ(settingsFile.bytes, st::EncodeSettingsFile(expected));
}

// Whatever is already at either name (a file, a dangling link) stays exactly as it was, and
// nothing else is written.
TEST(WriteNewProgramTest, RefusesWhenTheProgramOrItsSettingsFileExists) {
  struct Case {
    const char* existing;
    bool asDanglingLink;
  };
  // The cases cover the program's name taken, only the settings file's name taken, and the
  // program's name taken by a link that leads nowhere.
  for (const Case& c : {Case{"job.bas", false}, Case{"job.ini", false}, Case{"job.bas", true}}) {
    SCOPED_TRACE(std::string(c.existing) + (c.asDanglingLink ? " (dangling link)" : ""));
    // Each round has its own folder, so the listing further down sees nothing from the case
    // before.
    TempFolder folder;
    const fs::path existing = folder.path() / c.existing;
    if (c.asDanglingLink) {
      if (zepbc::testing::kWindowsFileNames) continue;  // no symbolic links for users (nor under Wine)
      // The link's target does not exist, so a check that follows links would find the name free.
      // Writing through the link would then create "nowhere", which the folder listing below would
      // reveal.
      fs::create_symlink(folder.path() / "nowhere", existing);
    } else {
      const std::vector<std::uint8_t> old{'o', 'l', 'd'};
      ASSERT_TRUE(base::WriteFileAtomically(existing, old, zepbc::base::Durability::kAtomicOnly).ok());
    }
    const auto error = WriteNewProgram(folder.path() / "job.bas", *FindProgramTemplate("minimal"), st::kBirch);
    ASSERT_FALSE(error.ok());
    EXPECT_NE(error.message().find("already exists"), std::string::npos) << error.message();
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(folder.path())) left.push_back(entry.path().filename());
    // The one entry left must be the one put there: a refusal over job.ini must not leave a
    // job.bas behind, nor the other way round, and no temporary file may remain.
    EXPECT_EQ(left, std::vector<fs::path>{c.existing});
    // A dangling link has no contents to read, so for it the folder listing is the whole check.
    if (!c.asDanglingLink) {
      EXPECT_EQ(base::ReadFileBytes(existing, zepbc::testing::kAnyTestInput)->bytes, (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    }
  }
}

TEST(ExampleCatalogueTest, ListsExactlyTheExampleFiles) {
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(ZEPBC_EXAMPLES_DIR))
    if (entry.path().extension() == ".bas") files.insert(entry.path().filename().string());
  std::set<std::string> rows;
  for (const ExampleProgram& example : kExamplePrograms) {
    // The set would silently swallow a repeated row, so the result of the insertion is what
    // catches a program listed twice.
    EXPECT_TRUE(rows.insert(std::string(example.file)).second) << example.file;
    // A row without a single target bit would describe an example that no target can use.
    EXPECT_NE(example.targets & kForEveryTarget, 0u) << example.file;
  }
  // Equality of the sets checks both directions: a file without a row fails, and so does a row
  // without a file.
  EXPECT_EQ(rows, files);
}

TEST(ExampleCatalogueTest, TargetsText) {
  EXPECT_EQ(TargetsText(kForEveryTarget), "every target");
  EXPECT_EQ(TargetsText(kForCedar), "Cedar");
  EXPECT_EQ(TargetsText(kForAlder | kForCedar), "Alder, Cedar");
  EXPECT_TRUE(IsWrittenFor(kForBirch, st::kBirch));
  EXPECT_FALSE(IsWrittenFor(kForBirch, st::kCedar));
  // Even a mask with every target's bit set must not accept a code that is not one of the targets.
  EXPECT_FALSE(IsWrittenFor(kForEveryTarget, st::TargetTerminal{1})) << "an older model code is no target";
}

TEST(DataLocationsTest, FindsTheInstalledFolderBeforeTheSourceTree) {
  TempFolder prefix;
  fs::create_directories(prefix.path() / "bin");
  EXPECT_EQ(FindDataFolder(prefix.path() / "bin", "examples"), fs::path(ZEPBC_EXAMPLES_DIR))
      << "nothing installed: the source tree's folder";
  // The installed folder is looked for beside bin, under share/zepbc. Once it exists the same call
  // must prefer it to the source tree's folder, which was the answer a moment before.
  fs::create_directories(prefix.path() / "share" / "zepbc" / "examples");
  // Paths compare element by element, so a result still containing "bin/.." would not be equal
  // even though it leads to the same folder.
  EXPECT_EQ(FindDataFolder(prefix.path() / "bin", "examples"), prefix.path() / "share" / "zepbc" / "examples");
  // A kind found in neither place gives no value, rather than a path to a folder that does not
  // exist.
  EXPECT_EQ(FindDataFolder(prefix.path() / "bin", "no-such-kind"), std::nullopt);
}

}  // namespace
}  // namespace zepbc::templates
