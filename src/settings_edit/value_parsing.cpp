#include <algorithm>
#include <cctype>

#include "settings_edit/editor_parts.h"

namespace zepbc::settings_edit::detail {

namespace cf = zepbc::configure;
namespace st = zepbc::settings;
using cf::ControlBinding;
using cf::ControlKind;

base::Failure Refuse(const SettingEntry& entry, std::string_view problem) {
  return base::Failure{entry.key + ": " + std::string(problem)};
}

namespace {

bool SameText(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

constexpr std::string_view kOnTexts[] = {"on", "1", "true"};
constexpr std::string_view kOffTexts[] = {"off", "0", "false"};

std::string AllowedItems(const SettingEntry& entry) {
  std::string list;
  for (const std::string& item : entry.items) list += (list.empty() ? "" : ", ") + ("'" + item + "'");
  return list + " (or their index 0-" + std::to_string(entry.items.size() - 1) + ")";
}

}  // namespace

base::Result<bool> ParseCheck(const SettingEntry& entry, std::string_view value) {
  for (std::string_view on : kOnTexts) {
    if (SameText(value, on)) return true;
  }
  for (std::string_view off : kOffTexts) {
    if (SameText(value, off)) return false;
  }
  return Refuse(entry, "'" + std::string(value) + "' is not a check box state; allowed: on, off (or 1, 0)");
}


base::Result<int> ParseChoice(const SettingEntry& entry, std::string_view value) {
  // The exact text first: some lists differ only in case ("abcd / tn*e", "ABCD / TN*E").
  for (std::size_t i = 0; i < entry.items.size(); ++i) {
    if (value == entry.items[i]) return static_cast<int>(i);
  }
  for (std::size_t i = 0; i < entry.items.size(); ++i) {
    if (SameText(value, entry.items[i])) return static_cast<int>(i);
  }
  const std::optional<int> index = cf::ParseFieldNumber(value);
  if (index && *index < static_cast<int>(entry.items.size())) return *index;
  return Refuse(entry, "'" + std::string(value) + "' is not an item of the list; allowed: " + AllowedItems(entry));
}

base::Result<int> ParseNumber(const SettingEntry& entry, std::string_view value) {
  const std::optional<int> number = cf::ParseFieldNumber(value);
  if (number) return *number;
  return Refuse(entry, "'" + std::string(value) + "' is not a number; allowed: " + std::to_string(entry.minimum) +
                           " to " + std::to_string(entry.maximum));
}

void NoteCorrection(const SettingEntry& entry, std::string_view typed, int value, std::vector<std::string>& notes) {
  if (cf::ParseFieldNumber(typed) == value) return;
  notes.push_back(entry.key + ": " + std::string(typed) + " became " + std::to_string(value) +
                  ", as the dialog corrects it");
}

int TypedNumber(const ControlBinding& row, int typed) {
  const unsigned kept = std::min({static_cast<unsigned>(typed), row.typedMaximum, cf::FieldMaximum(row)});
  return static_cast<int>(kept);
}

}  // namespace zepbc::settings_edit::detail
