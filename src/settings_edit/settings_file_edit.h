#pragma once

// A program's settings file read for editing and written back: only a file whose size and
// bytes the IDE reads whole is edited, so a set never writes defaults over bytes it could
// not read.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/status.h"
#include "settings/project_settings.h"

namespace zepbc::settings_edit {

// The settings a file holds. Refused with "Can't open the settings file <path>: <reason>":
// a missing, unreadable or too short file; one naming no target of this version; one whose
// size is neither its target's layout nor an older form; one with an undefined reader type.
base::Result<settings::ProjectSettings> LoadSettingsForEditing(const std::filesystem::path& path);

struct SettingChange {
  std::string key;
  std::string value;
};

// Applies the changes in order (SettingsEditor) and writes the file once, atomically, through
// the settings file writer. On a refusal nothing is written. Corrections go to `notes`.
base::Status ApplySettingChanges(const std::filesystem::path& path, std::span<const SettingChange> changes,
                                 std::vector<std::string>& notes);

}  // namespace zepbc::settings_edit
