#include "settings_edit/settings_json.h"

#include "settings_edit/latin_text.h"

namespace zepbc::settings_edit {
namespace {

namespace st = zepbc::settings;

// The targets whose settings hold the entry, by their option names.
nlohmann::json HoldingTargets(std::string_view key) {
  nlohmann::json targets = nlohmann::json::array();
  for (const language::TerminalModel& model : language::kTerminalModels) {
    for (barcode::ReaderType reader : {barcode::kReader1DLaser, barcode::kReader2D}) {
      if (reader != barcode::kReader1DLaser && !model.has2DReader) continue;
      st::ProjectSettings settings;
      st::ApplyTargetChoice(settings, model.code);
      settings.barcode.readerType = reader;
      SettingsEditor editor(settings);
      const SettingEntry* entry = FindSetting(editor.Schema(), key);
      if (entry != nullptr && editor.AvailabilityOf(*entry).stored) {
        targets.push_back(model.optionName);
        break;
      }
    }
  }
  return targets;
}

}  // namespace

std::string_view KindName(ValueKind kind) {
  constexpr std::string_view kNames[] = {"check", "choice", "number", "text", "button"};
  return kNames[static_cast<int>(kind)];
}

nlohmann::json SchemaJson(st::TargetTerminal target) {
  st::ProjectSettings settings;
  st::ApplyTargetChoice(settings, target);
  SettingsEditor editor(settings);
  nlohmann::json entries = nlohmann::json::array();
  for (const SettingEntry& entry : editor.Schema()) {
    nlohmann::json row = {{"key", entry.key},
                          {"dialog", entry.dialog},
                          {"dialogTitle", entry.dialogTitle},
                          {"group", LatinToUtf8(entry.group)},
                          {"label", LatinToUtf8(entry.label)},
                          {"kind", KindName(entry.kind)},
                          {"field", entry.field},
                          {"targets", HoldingTargets(entry.key)},
                          {"enabledBy", EnabledBy(entry)}};
    if (entry.kind == ValueKind::kChoice) {
      nlohmann::json items = nlohmann::json::array();
      for (const std::string& item : entry.items) items.push_back(LatinToUtf8(item));
      row["items"] = items;
    }
    if (entry.kind == ValueKind::kNumber) {
      row["minimum"] = entry.minimum;
      row["maximum"] = entry.maximum;
    }
    if (entry.kind == ValueKind::kText) {
      row["maxLength"] = entry.maxLength;
      row["characters"] = "printable Latin-1";
    }
    entries.push_back(std::move(row));
  }
  return {{"target", language::TerminalModelOf(target).optionName}, {"settings", entries}};
}

nlohmann::json ValuesJson(SettingsEditor& editor, std::span<const SettingEntry* const> entries) {
  nlohmann::json values = nlohmann::json::array();
  for (const SettingEntry* entry : entries) {
    const Availability availability = editor.AvailabilityOf(*entry);
    if (!availability.stored || entry->kind == ValueKind::kButton) continue;
    const std::optional<std::string> shown = editor.Shown(*entry);
    nlohmann::json row = {{"key", entry->key}, {"editable", availability.editable}};
    if (entry->kind == ValueKind::kCheck) {
      row["value"] = shown == "on";
    } else if (entry->kind == ValueKind::kNumber) {
      row["value"] = std::stoi(*shown);
    } else if (entry->kind == ValueKind::kChoice && shown->empty()) {
      row["value"] = nullptr;  // no item stands for the stored value
    } else {
      row["value"] = *shown;
    }
    if (!availability.editable) row["reason"] = availability.reason;
    values.push_back(std::move(row));
  }
  return values;
}

}  // namespace zepbc::settings_edit
