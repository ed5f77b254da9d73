#pragma once

// What the toolbar's enabled states follow. The frame changes these facts where they change
// (an edit, a save, an open, a selection, a cut) and then decides every button from them in
// one place, as it decides a menu's items when the menu opens.

#include "ide/command_table.h"

namespace zepbc::ide {

struct ToolbarState {
  bool saveable = false;    // Save: an edit, a Delete key or a settings change since New, Open or Save
  bool undoable = false;    // Undo: the editor has a change to undo; a save keeps them
  bool hasProgram = false;  // Find and Compile: a program opened, or text edited, since New
  bool selection = false;   // Cut and Copy: the editor has a selection
  bool pasteable = false;   // Paste: text on the clipboard at start, or a Cut or Copy since
};

// The fact each switchable button follows; New, Open and Print are always enabled.
struct ToolbarRule {
  CommandId id;
  bool ToolbarState::*fact;
};
inline constexpr ToolbarRule kToolbarRules[] = {
    {CommandId::Save, &ToolbarState::saveable},      {CommandId::Undo, &ToolbarState::undoable},
    {CommandId::Find, &ToolbarState::hasProgram},    {CommandId::Compile, &ToolbarState::hasProgram},
    {CommandId::Cut, &ToolbarState::selection},      {CommandId::Copy, &ToolbarState::selection},
    {CommandId::Paste, &ToolbarState::pasteable},
};

constexpr const ToolbarRule* FindToolbarRule(CommandId id) {
  for (const ToolbarRule& rule : kToolbarRules) {
    if (rule.id == id) return &rule;
  }
  return nullptr;
}

constexpr bool ToolbarButtonEnabled(const ToolbarState& state, CommandId id) {
  const ToolbarRule* rule = FindToolbarRule(id);
  return rule == nullptr || state.*(rule->fact);
}

}  // namespace zepbc::ide
