#pragma once

#include <filesystem>

#include "base/command_line.h"
#include "cli/command.h"

namespace zepbc::cli {

// `zepbc settings schema [--target M] [--json]`, `settings get FILE.ini [KEY ...] [--json]`
// and `settings set FILE.ini KEY=VALUE ...`.
extern const base::CommandSyntax kSettingsSchemaCommand;
extern const base::CommandSyntax kSettingsGetCommand;
extern const base::CommandSyntax kSettingsSetCommand;
int RunSettingsSchema(const base::ParsedArguments& args, CommandIo& io);
int RunSettingsGet(const base::ParsedArguments& args, CommandIo& io);
int RunSettingsSet(const base::ParsedArguments& args, CommandIo& io);

// `settings show --json`: every value the file holds, as `settings get --json` gives them.
int ShowSettingsJson(const std::filesystem::path& path, CommandIo& io);

}  // namespace zepbc::cli
