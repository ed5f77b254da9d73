#pragma once

// The schema and the values as JSON, for editors: the same keys, items and words as the
// text forms.

#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "settings_edit/settings_editor.h"

namespace zepbc::settings_edit {

// Every entry of the target's schema with its dialog, group, label, kind, items or range,
// the field it edits, the targets whose settings hold it and what enables it;
// the schema is the one of `target` (its baud rates, its DBF record form).
nlohmann::json SchemaJson(settings::TargetTerminal target);

// {"target": ..., "values": [{"key", "value", "editable", "reason"}...]} for the entries the
// settings hold (all of them, or those named).
nlohmann::json ValuesJson(SettingsEditor& editor, std::span<const SettingEntry* const> entries);

std::string_view KindName(ValueKind kind);

}  // namespace zepbc::settings_edit
