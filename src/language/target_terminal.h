#pragma once

// The terminal models a program can be written for: one row per model with what sets it
// apart. Code asks a model what it can do (its row), never which model it is; adding a model
// is a row here plus whatever behaviour of it is genuinely new.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zepbc::language {

// A terminal model by its model code, the byte the settings files and the settings block
// store. Files written for older models carry other codes, so any byte is a valid value; the
// selectable models are the rows of kTerminalModels.
enum TargetTerminal : std::uint8_t {
  kAlder = 4,
  kBirch = 7,
  kCedar = 9,
};

inline constexpr TargetTerminal kDefaultTargetTerminal = kBirch;

// How a model's settings are stored: the 102-byte ShortLayout file and 100-byte block, or the
// 256-byte LongLayout file and block. The layout decides which records exist: the short one
// holds a secondary COM port, the Master Card ID, 8-byte DBF records (DbfLayout8) and the
// transaction files as lengths with an SD mask; the long one 17-byte DBF records
// (DbfLayout17), transaction pairs and the RFID settings.
enum class SettingsLayout : std::uint8_t { kShort, kLong };

struct TerminalModel {
  TargetTerminal code;
  std::string_view name;        // the target dialogs' list text and the settings listing
  std::string_view optionName;  // the command line's --target value
  SettingsLayout settingsLayout;
  std::uint8_t indexKeyRows;  // key rows (index files) per DBF file, at most what the layout's record holds
  bool hasSdCard;             // transaction and DBF files may live on an SD card
  bool has2DReader;           // reader type 2 (2D) can be chosen besides the 1D reader
  bool hasRfid;               // an RFID reader, set up by the RFID Settings dialog
  // The newest keywords (for example SET_TRIG2KEY) and the longer call forms of the
  // backlight built-ins.
  bool hasExtendedForms;
};

inline constexpr TerminalModel kTerminalModels[] = {
    // code    name     option   layout                  keys  SD     2D     RFID   extended
    {kAlder, "Alder", "alder", SettingsLayout::kShort, 3, false, false, false, false},
    {kBirch, "Birch", "birch", SettingsLayout::kShort, 3, true, true, false, false},
    {kCedar, "Cedar", "cedar", SettingsLayout::kLong, 5, true, true, true, true},
};

// What a code of an older model (no row) is taken to be wherever it is met before the user
// picks a new target: the short layout with the Birch records, and no name.
inline constexpr TerminalModel kOlderModel{TargetTerminal{0}, "", "", SettingsLayout::kShort, 3, true,
                                           false,            false, false};

constexpr const TerminalModel* FindTerminalModel(TargetTerminal code) {
  for (const TerminalModel& model : kTerminalModels) {
    if (model.code == code) return &model;
  }
  return nullptr;
}

// The row of `code`, or kOlderModel.
constexpr const TerminalModel& TerminalModelOf(TargetTerminal code) {
  const TerminalModel* model = FindTerminalModel(code);
  return model != nullptr ? *model : kOlderModel;
}

constexpr bool IsSelectableTarget(TargetTerminal code) { return FindTerminalModel(code) != nullptr; }

// The model whose --target value is `optionName`, or nullptr.
constexpr const TerminalModel* FindTerminalModelByOption(std::string_view optionName) {
  for (const TerminalModel& model : kTerminalModels) {
    if (model.optionName == optionName) return &model;
  }
  return nullptr;
}

constexpr bool UsesLongSettingsLayout(TargetTerminal code) {
  return TerminalModelOf(code).settingsLayout == SettingsLayout::kLong;
}

namespace terminal_model_detail {

constexpr bool RowsAreConsistent() {
  for (std::size_t i = 0; i < std::size(kTerminalModels); ++i) {
    const TerminalModel& model = kTerminalModels[i];
    if (model.indexKeyRows == 0) return false;
    // The RFID settings exist in the long layout only.
    if (model.hasRfid && model.settingsLayout != SettingsLayout::kLong) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (kTerminalModels[j].code == model.code || kTerminalModels[j].optionName == model.optionName) return false;
    }
  }
  return true;
}

}  // namespace terminal_model_detail

static_assert(terminal_model_detail::RowsAreConsistent());
static_assert(IsSelectableTarget(kDefaultTargetTerminal));
static_assert(!IsSelectableTarget(kOlderModel.code));

}  // namespace zepbc::language
