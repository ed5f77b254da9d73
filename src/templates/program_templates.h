#pragma once

// Starting points for new programs: a program text for a common terminal job and the
// project settings it needs. The IDE's File > New from Template and `zepbc new` both take
// them from this one table.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "settings/project_settings.h"

namespace zepbc::templates {

struct ProgramTemplate {
  std::string_view name;         // as `zepbc new --template NAME` takes it
  std::string_view title;        // the IDE's menu text
  std::string_view description;  // one line for help texts and status bars
  std::string_view source;       // the program text, LF line ends
  // What the program needs beyond a target's default settings (a DBF layout, say).
  void (*fitSettings)(settings::ProjectSettings& settings);
};

std::span<const ProgramTemplate> ProgramTemplates();
// The templates' names, in table order (for option choices and completion).
std::span<const std::string_view> ProgramTemplateNames();
inline constexpr std::string_view kDefaultTemplateName = "minimal";
const ProgramTemplate* FindProgramTemplate(std::string_view name);

// The template's settings for `target`: that target's defaults, then what the template needs.
settings::ProjectSettings TemplateSettings(const ProgramTemplate& program, settings::TargetTerminal target);
// The program text as a file holds it (CR LF line ends, as the IDE saves).
std::vector<std::uint8_t> TemplateProgramBytes(const ProgramTemplate& program);

// Writes PROGRAM and its settings file beside it. Refuses, writing nothing, when either
// already exists: a new program never replaces someone's work.
base::Status WriteNewProgram(const std::filesystem::path& program, const ProgramTemplate& source,
                             settings::TargetTerminal target);

}  // namespace zepbc::templates
