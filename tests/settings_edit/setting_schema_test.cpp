// The schema is the dialogs' rows: every row of every dialog table has its entry, for every
// target, and every key is a unique lower-case dotted name.

#include "settings_edit/setting_schema.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "configure/barcode_slots.h"
#include "configure/config_dialogs.h"

namespace zepbc::settings_edit {
namespace {

namespace cf = zepbc::configure;

// Looks for an entry tied to this very table row: rows are compared by address, so a copy with
// equal contents does not count. Pass rows by reference from the table itself.
bool HasBinding(const std::vector<SettingEntry>& schema, const cf::ControlBinding& row, Section section, int index) {
  for (const SettingEntry& entry : schema) {
    // The index is ignored for kRfid, whose rows match on binding and section alone.
    if (entry.control.binding == &row && entry.control.section == section &&
        (section == Section::kRfid || entry.control.index == index)) {
      return true;
    }
  }
  return false;
}

// The counterpart of HasBinding for parameter dialogs, where an entry names its row by dialog
// address and position.
bool HasRow(const std::vector<SettingEntry>& schema, const cf::DialogTemplate& dialog, std::size_t row) {
  for (const SettingEntry& entry : schema) {
    if (entry.control.dialog == &dialog && entry.control.row == row) return true;
  }
  return false;
}

TEST(SettingSchema, EveryDialogRowHasAnEntry) {
  for (const language::TerminalModel& model : language::kTerminalModels) {
    SCOPED_TRACE(model.name);
    const std::vector<SettingEntry> schema = BuildSchema(model.code);
    for (int port = 0; port < 2; ++port) {
      for (const cf::ControlBinding& row : cf::kComPortFields) {
        EXPECT_TRUE(HasBinding(schema, row, Section::kComPort, port)) << row.id;
      }
    }
    for (std::size_t i = 0; i < cf::kTransactionFileFields.size(); ++i) {
      // The last row is expected under index -1, belonging to no single file. The rows before it
      // repeat in groups of six, one per file: row 7 gives 7 % 6 = 1, the second file.
      const int file = i + 1 == cf::kTransactionFileFields.size() ? -1 : static_cast<int>(i % 6);
      EXPECT_TRUE(HasBinding(schema, cf::kTransactionFileFields[i], Section::kTransaction, file)) << i;
    }
    for (int file = 0; file < static_cast<int>(settings::kDbfFileCount); ++file) {
      // The DBF rows differ by model, so they are fetched for the model whose schema was built.
      for (const cf::ControlBinding& row : cf::DbfFieldsFor(model.code)) {
        EXPECT_TRUE(HasBinding(schema, row, Section::kDbf, file)) << row.id;
      }
    }
    for (const cf::ControlBinding& row : cf::kRfidFields) EXPECT_TRUE(HasBinding(schema, row, Section::kRfid, 0));
    for (const cf::DialogTemplate* dialog : cf::AllParameterDialogs()) {
      for (std::size_t row = 0; row < dialog->rows.size(); ++row) {
        EXPECT_TRUE(HasRow(schema, *dialog, row)) << dialog->objectName << " row " << row;
      }
    }
    for (int slot = 0; slot < cf::kSlotCount; ++slot) {
      for (bool twoD : {false, true}) {
        // A slot is shown when its label for that kind is not empty. Comparing found with shown
        // checks both ways: a shown slot needs an entry, and an unshown one must have none.
        const bool shown = !(twoD ? cf::kBarcodeSlots[slot].label2D : cf::kBarcodeSlots[slot].label1D).empty();
        const bool found = std::any_of(schema.begin(), schema.end(), [&](const SettingEntry& e) {
          return e.control.part == BarcodePart::kSlot && e.control.slot == slot && e.control.twoD == twoD;
        });
        EXPECT_EQ(found, shown) << "slot " << slot << (twoD ? " 2D" : " 1D");
      }
    }
  }
}

TEST(SettingSchema, KeysAreUniqueLowerCaseDottedNames) {
  // Each dotted part may end in one index from 1 to 9, so a[2].b passes while a[0], a[10] and A.b
  // fail.
  const std::regex form(R"([a-z0-9_]+(\[[1-9]\])?(\.[a-z0-9_]+(\[[1-9]\])?)*)");
  for (const language::TerminalModel& model : language::kTerminalModels) {
    std::set<std::string> keys;
    for (const SettingEntry& entry : BuildSchema(model.code)) {
      EXPECT_TRUE(std::regex_match(entry.key, form)) << entry.key;
      // The set is new for each model, so two models may share a key but one schema may not repeat
      // it.
      EXPECT_TRUE(keys.insert(entry.key).second) << "twice: " << entry.key;
    }
  }
}

TEST(SettingSchema, KeyWordsAndShownTexts) {
  struct Case {
    std::string_view text;
    std::string_view word;
    std::string_view shown;
  };
  // In the words, bracketed text drops out and other separators shrink to one underscore. In the
  // shown texts a single & disappears, && becomes &, and a trailing space stays.
  const Case cases[] = {
      {"&Baud rate :", "baud_rate", "Baud rate :"},
      {"Fix data length (1..255)", "fix_data_length", "Fix data length (1..255)"},
      {"Modulo 11 && 10", "modulo_11_10", "Modulo 11 & 10"},
      {"GS1-128 (EAN128)", "gs1_128", "GS1-128 (EAN128)"},
      {"Create Index file(s) (0..3) :", "create_index_file", "Create Index file(s) (0..3) :"},
      {"Enable UPC-E1 Triple Check ", "enable_upc_e1_triple_check", "Enable UPC-E1 Triple Check "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyWord(c.text), c.word) << c.text;
    EXPECT_EQ(ShownText(c.text), c.shown) << c.text;
  }
}

}  // namespace
}  // namespace zepbc::settings_edit
