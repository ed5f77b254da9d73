// zepbc settings schema, get and set: refusals leave the file as it was, corrections are
// reported, and the JSON forms carry the same keys as the text forms.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "barcode/bit_fields.h"
#include "base/file_io.h"
#include "cli/support/command_runner.h"
#include "common/test_input.h"
#include "settings/settings_file.h"

namespace zepbc::cli {
namespace {

using testing::Zepbc;
namespace st = settings;

// Encodes a settings file in memory, without going through the command under test. The reader type
// is set after the target choice, so the choice cannot replace the reader a test asks for.
std::vector<std::uint8_t> Image(st::TargetTerminal target, barcode::ReaderType reader = barcode::kReader1DLaser) {
  st::ProjectSettings settings;
  st::ApplyTargetChoice(settings, target);
  settings.barcode.readerType = reader;
  return st::EncodeSettingsFile(settings);
}

class SettingsEditCommandTest : public testing::ScratchFolderTest {
 protected:
  // Tests compare raw bytes and not decoded settings, so a rewrite that merely decodes to the same
  // values would still count as a change.
  std::vector<std::uint8_t> Bytes(const std::string& path) {
    return base::ReadFileBytes(path, zepbc::testing::kAnyTestInput)->bytes;
  }
};

// One refused call of settings set. The file member serves twice: it is written as the input and
// is also the content expected afterwards. A message may hold the mark {file}, which the test
// replaces with the real path, known only at run time.
struct Refusal {
  const char* what;
  std::vector<std::uint8_t> file;
  std::vector<std::string_view> changes;
  std::string message;  // after "zepbc settings set: "
};

TEST_F(SettingsEditCommandTest, RefusalsNameTheKeyAndLeaveTheFileUnchanged) {
  // Growing the 102-byte Birch image to 150 bytes makes a length that fits no layout. The last
  // byte must still name Birch, so that the message can say which size was expected.
  std::vector<std::uint8_t> wrongSize = Image(st::kBirch);
  wrongSize.resize(150);
  wrongSize.back() = st::kBirch;  // from 110 bytes on, the last byte names the target
  // The cut from 256 to 200 bytes takes away the byte that names the target, so it is put back at
  // the new end. The file is then refused as a Cedar file of the wrong size.
  std::vector<std::uint8_t> truncatedCedar = Image(st::kCedar);
  truncatedCedar.resize(200);
  truncatedCedar.back() = st::kCedar;
  // Only the reader byte is changed; size and target stay valid, so the refusal can come from
  // nothing but the value 7.
  std::vector<std::uint8_t> badReader = Image(st::kBirch);
  badReader[st::ShortLayout::kReaderType] = 7;
  // The current targets have the codes of Alder, Birch and Cedar. Code 3 belongs to none of them
  // and gets a message of its own, which tells the user to reselect the target.
  std::vector<std::uint8_t> olderModel = Image(st::kBirch);
  olderModel[st::ShortLayout::kTargetAgain] = 3;
  const std::vector<std::uint8_t> tooShort(50, 0);

  // The cases cover unknown keys, values of the wrong form, settings the target or the reader
  // lacks, settings another value keeps disabled, and damaged files. In "the last of several
  // changes" the baud rate is valid and only the target is wrong, yet the file must stay as it
  // was: the changes of one call are stored together or not at all.
  const Refusal refusals[] = {
      {"unknown key", Image(st::kBirch), {"nope=1"}, "unknown key 'nope'; 'zepbc settings schema' lists the keys"},
      {"not an item", Image(st::kBirch), {"com1.baud_rate=fast"},
       "com1.baud_rate: 'fast' is not an item of the list; allowed: '115200', '57600', '38400', '19200', '9600', "
       "'4800' (or their index 0-5)"},
      {"index beyond the list", Image(st::kBirch), {"com1.parity=3"},
       "com1.parity: '3' is not an item of the list; allowed: 'None', 'Odd', 'Even' (or their index 0-2)"},
      {"not a check box state", Image(st::kBirch), {"barcode.1d.code_39=maybe"},
       "barcode.1d.code_39: 'maybe' is not a check box state; allowed: on, off (or 1, 0)"},
      {"not a number", Image(st::kBirch), {"dbf[1].record_length=-3"},
       "dbf[1].record_length: '-3' is not a number; allowed: 0 to 250"},
      {"a control character in a text", Image(st::kAlder), {"master_card_id=12\t34"},
       "master_card_id: control characters cannot be typed into the field"},
      {"a record Cedar has no place for", Image(st::kCedar), {"com2.baud_rate=9600"},
       "com2.baud_rate: cannot be set: the settings of a Cedar terminal hold no secondary COM port"},
      {"no RFID reader", Image(st::kBirch), {"rfid.rfid_reading.start_byte=1"},
       "rfid.rfid_reading.start_byte: cannot be set: a Birch terminal has no RFID reader"},
      {"no 2D reader", Image(st::kAlder), {"barcode.reader_type=2D Reader"},
       "barcode.reader_type: cannot be set: an Alder terminal has the 1D reader only"},
      {"no SD card", Image(st::kAlder), {"transaction[1].sd_card=on"},
       "transaction[1].sd_card: cannot be set: an Alder terminal has no SD card"},
      {"the other reader's block", Image(st::kBirch), {"barcode.2d.upc_a=on"},
       "barcode.2d.upc_a: cannot be set: only with barcode.reader_type = 2D Reader"},
      {"a key row the short record lacks", Image(st::kBirch), {"dbf[1].index_file[4].key_offset=1"},
       "unknown key 'dbf[1].index_file[4].key_offset'; 'zepbc settings schema' lists the keys"},
      {"a Config button of a symbology that is off", Image(st::kBirch),
       {"barcode.1d.italy_pharmacode.transmit_check_digit=on"},
       "barcode.1d.italy_pharmacode.transmit_check_digit: cannot be set: only while barcode.1d.italy_pharmacode is on"},
      {"an index count of an unused file", Image(st::kBirch), {"dbf[1].create_index_file=1"},
       "dbf[1].create_index_file: cannot be set: only while dbf[1].record_length is not 0"},
      {"a control the dialog shows disabled", Image(st::kBirch), {"barcode.1d.scanner.port_2.time_out=5"},
       "barcode.1d.scanner.port_2.time_out: cannot be set: the dialog shows it disabled"},
      {"a button takes a click only", Image(st::kBirch), {"barcode.reset=yes"},
       "barcode.reset: 'yes' is no click; allowed: press"},
      {"the last of several changes", Image(st::kBirch), {"com1.baud_rate=9600", "target=Dogwood"},
       "target: 'Dogwood' is not an item of the list; allowed: 'Alder', 'Birch', 'Cedar' (or their index 0-2)"},
      {"too short", tooShort, {"com1.baud_rate=9600"},
       "Can't open the settings file {file}: 50 bytes, too short for a settings file"},
      {"wrong size", wrongSize, {"com1.baud_rate=9600"},
       "Can't open the settings file {file}: 150 bytes, not the size of a Birch settings file (102 bytes)"},
      {"a cut Cedar file", truncatedCedar, {"com1.baud_rate=9600"},
       "Can't open the settings file {file}: 200 bytes, not the size of a Cedar settings file (256 bytes)"},
      {"an undefined reader type", badReader, {"com1.baud_rate=9600"},
       "Can't open the settings file {file}: reader type 7 is not 1, 2 or 3"},
      {"an older model's code", olderModel, {"com1.baud_rate=9600"},
       "Can't open the settings file {file}: it names the target code 3 of an older model; reselect the target "
       "terminal in the IDE"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    const std::string file = Write("p.ini", refusal.file);
    std::vector<std::string_view> args = {"settings", "set", file};
    args.insert(args.end(), refusal.changes.begin(), refusal.changes.end());
    const auto run = Zepbc(args);
    std::string message = refusal.message;
    // 6 is the length of "{file}". Messages without the mark are compared as they stand.
    if (const std::size_t at = message.find("{file}"); at != std::string::npos) message.replace(at, 6, file);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "zepbc settings set: " + message + "\n");
    EXPECT_EQ(run.out, "");
    // Checked after every refusal, as an error message alone would not show that nothing was
    // written.
    EXPECT_EQ(Bytes(file), refusal.file);
  }
}

// Covers refusals that come before any setting is looked at: a file that is not there, which set
// must not create, and an argument without an equals sign.
TEST_F(SettingsEditCommandTest, MissingFileAndMalformedArgumentsAreRefused) {
  const std::string missing = (dir_ / "none.ini").string();
  const auto run = Zepbc({"settings", "set", missing, "com1.baud_rate=9600"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "zepbc settings set: Can't open the settings file " + missing + ": No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(missing));

  const std::string file = Write("p.ini", Image(st::kBirch));
  const auto noEquals = Zepbc({"settings", "set", file, "com1.baud_rate"});
  EXPECT_EQ(noEquals.status, 2);
  EXPECT_NE(noEquals.err.find("'com1.baud_rate' is not KEY=VALUE"), std::string::npos) << noEquals.err;
  // Encoding the same settings again gives the same bytes, so a fresh image can stand for the file
  // as first written.
  EXPECT_EQ(Bytes(file), Image(st::kBirch));
}

// One call of settings set that succeeds but stores something other than what was typed. The key
// is both the setting read back with get and the one whose correction is checked; it need not be
// among the changes, as with Bookland EAN, which follows EAN-13.
struct Correction {
  st::TargetTerminal target;
  barcode::ReaderType reader;
  std::vector<std::string_view> changes;
  std::string key;
  std::string value;  // what get shows afterwards
  std::string note;   // on stderr
};

// A number outside the range is moved to the nearest bound, not refused: 300 becomes 255, and an
// MSI length of 2 becomes 3. Some cases need leading changes to make the setting available:
// dbf[2].create_index_file can be set only while the record length is not 0, so record_length=10
// goes with it. The 4 asked for then becomes 3, the most a Birch record holds.
TEST_F(SettingsEditCommandTest, CorrectionsAreMadeAsTheDialogMakesThemAndReported) {
  const Correction corrections[] = {
      {st::kBirch, 1, {"transaction[2].fix_data_length=300"}, "transaction[2].fix_data_length", "255",
       "transaction[2].fix_data_length: 300 became 255, as the dialog corrects it"},
      {st::kCedar, 1, {"rfid.rfid_writing.start_byte=999999999999"}, "rfid.rfid_writing.start_byte", "255",
       "rfid.rfid_writing.start_byte: 999999999999 became 255, as the dialog corrects it"},
      {st::kBirch, 1, {"dbf[2].record_length=10", "dbf[2].create_index_file=4"}, "dbf[2].create_index_file", "3",
       "dbf[2].create_index_file: 4 became 3, as the dialog corrects it"},
      {st::kBirch, 1, {"barcode.1d.scanner.port_1.time_out=300"}, "barcode.1d.scanner.port_1.time_out", "255",
       "barcode.1d.scanner.port_1.time_out: 300 became 255, as the dialog corrects it"},
      {st::kBirch, 2, {"barcode.2d.msi=on", "barcode.2d.msi.length_option=One Length", "barcode.2d.msi.length_1=2"}, "barcode.2d.msi.length_1", "3",
       "barcode.2d.msi.length_1: 2 became 3, as the dialog corrects it"},
      {st::kBirch, 1, {"master_card_id=ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, "master_card_id", "ABCDEFGHIJKLMNOPQRST",
       "master_card_id: cut to 20 characters, as the dialog cuts it"},
      {st::kBirch, 2, {"barcode.2d.ean_13=off"}, "barcode.2d.bookland_ean", "off",
       "barcode.2d.bookland_ean: turned off with barcode.2d.ean_13, as the dialog does"},
  };
  for (const Correction& c : corrections) {
    SCOPED_TRACE(c.key);
    std::vector<std::uint8_t> image = Image(c.target, c.reader);
    // Bookland EAN has to be on beforehand, or turning EAN-13 off would have nothing to correct.
    // The image is decoded, changed in that one field and encoded again, which keeps its target
    // and reader type.
    if (c.key == "barcode.2d.bookland_ean") {
      st::ProjectSettings settings;
      st::ReadProgramSettings(image, settings);
      barcode::SetField(settings.barcode, barcode::BarcodeField::k2DBooklandEan, 1);
      image = st::EncodeSettingsFile(settings);
    }
    const std::string file = Write("p.ini", image);
    std::vector<std::string_view> args = {"settings", "set", file};
    args.insert(args.end(), c.changes.begin(), c.changes.end());
    const auto run = Zepbc(args);
    // A failed set would leave the old value in place and make the check with get below
    // meaningless, so the test stops here.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "zepbc settings set: " + c.note + "\n");
    // Reading the value back shows that the corrected value reached the file and was not merely
    // reported on stderr.
    const auto get = Zepbc({"settings", "get", file, c.key});
    EXPECT_EQ(get.out, c.key + "=" + c.value + "\n");
  }
}

TEST_F(SettingsEditCommandTest, AnOlderFormIsRewrittenInTheCurrentLayout) {
  std::vector<std::uint8_t> older = Image(st::kBirch);
  // Cut from 102 to 90 bytes, the image has a length that set accepts as an older form, unlike the
  // 50 bytes refused as too short.
  older.resize(90);
  const std::string file = Write("old.ini", older);
  const auto run = Zepbc({"settings", "set", file, "com1.baud_rate=4800"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The file grows back to the full size although only one setting was changed, because set writes
  // the whole current layout.
  EXPECT_EQ(Bytes(file).size(), st::kShortLayoutSize);
  EXPECT_EQ(Zepbc({"settings", "get", file, "com1.baud_rate"}).out, "com1.baud_rate=4800\n");
}

TEST_F(SettingsEditCommandTest, GetAndShowJsonCarryTheSameValues) {
  const std::string file = Write("p.ini", Image(st::kCedar, barcode::kReader2D));
  // The length option is given by its index, counted from 0, so 1 picks the second item. The JSON
  // below shows that item's text, "One Length", and not the index.
  ASSERT_EQ(Zepbc({"settings", "set", file, "com1.baud_rate=19200", "barcode.2d.code_39.length_option=1"}).status, 0);
  const auto get = Zepbc({"settings", "get", file, "--json"});
  const auto show = Zepbc({"settings", "show", file, "--json"});
  ASSERT_EQ(get.status, 0) << get.err;
  EXPECT_EQ(get.out, show.out);
  const nlohmann::json values = nlohmann::json::parse(get.out);
  EXPECT_EQ(values["target"], "cedar");
  // Looking up an absent key with [] adds an empty entry to this map. The count checks below
  // therefore use keys that were not looked up that way before.
  std::map<std::string, nlohmann::json> byKey;
  for (const nlohmann::json& row : values["values"]) byKey[row["key"]] = row;
  EXPECT_EQ(byKey["com1.baud_rate"]["value"], "19200");
  EXPECT_EQ(byKey["barcode.2d.code_39.length_option"]["value"], "One Length");
  EXPECT_EQ(byKey["barcode.2d.code_39.length_2"]["editable"], false);  // "One Length" has one field
  // A check box is a JSON true or false, where the text form prints on or off. This one is on by
  // default, as the test never sets it.
  EXPECT_EQ(byKey["barcode.2d.upc_a"]["value"], true);
  EXPECT_EQ(byKey.count("com2.baud_rate"), 0u);       // Cedar files hold no secondary port
  EXPECT_EQ(byKey.count("barcode.1d.code_39"), 0u);  // nor the 1D block with the 2D reader

  const auto text = Zepbc({"settings", "get", file});
  // The newline on each side makes the search match a whole line, not the end of a longer key or
  // the start of a longer value.
  EXPECT_NE(text.out.find("\ncom1.baud_rate=19200\n"), std::string::npos);
  // A key the target has no place for is an error when asked for by name, while the listing of all
  // values just leaves it out.
  const auto refused = Zepbc({"settings", "get", file, "com2.parity"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "zepbc settings get: com2.parity: the settings of a Cedar terminal hold no secondary COM port\n");
}

TEST_F(SettingsEditCommandTest, SchemaJsonListsKindsItemsRangesAndTargets) {
  const auto run = Zepbc({"settings", "schema", "--target", "cedar", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json schema = nlohmann::json::parse(run.out);
  std::map<std::string, nlohmann::json> byKey;
  // The lookups below use at, which throws for an absent key, so a setting missing from the schema
  // fails the test.
  for (const nlohmann::json& row : schema["settings"]) byKey[row["key"]] = row;
  const nlohmann::json& baud = byKey.at("com1.baud_rate");
  EXPECT_EQ(baud["kind"], "choice");
  EXPECT_EQ(baud["dialog"], "Com1SettingDlg");
  EXPECT_EQ(baud["label"], "Baud rate :");
  EXPECT_EQ(baud["items"].size(), 6u);
  EXPECT_EQ(byKey.at("dbf[1].create_index_file")["maximum"], 5);  // Cedar's records hold five keys
  EXPECT_EQ(byKey.at("dbf[1].index_file[5].key_offset")["targets"], nlohmann::json({"cedar"}));
  // The schema for Cedar still lists this key, although Cedar files hold no secondary port. Its
  // targets tell where it applies, so a reader of the schema must check them and not rely on the
  // key being present.
  EXPECT_EQ(byKey.at("com2.baud_rate")["targets"], nlohmann::json({"alder", "birch"}));
  EXPECT_EQ(byKey.at("barcode.2d.upc_a")["targets"], nlohmann::json({"birch", "cedar"}));
  EXPECT_EQ(byKey.at("master_card_id")["kind"], "text");
  EXPECT_EQ(byKey.at("master_card_id")["maxLength"], 20);
  // The conditions are joined by "and", so both must hold. They are the same kind of rule that
  // makes set refuse this key while its symbology is off.
  EXPECT_EQ(byKey.at("barcode.1d.italy_pharmacode.transmit_check_digit")["enabledBy"],
            "barcode.reader_type = 1D Laser Reader and barcode.1d.italy_pharmacode = on");
  // The text form lists the same keys, one a line.
  const auto text = Zepbc({"settings", "schema", "--target", "cedar"});
  // Compares the number of lines with the number of JSON rows, so a heading or a blank line in the
  // text form would fail here.
  EXPECT_EQ(static_cast<std::size_t>(std::count(text.out.begin(), text.out.end(), '\n')), schema["settings"].size());
}

}  // namespace
}  // namespace zepbc::cli
