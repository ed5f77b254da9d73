#pragma once

// Every command of the frame, one row each: id, menu, text, accelerator, help string, the rule
// that enables its menu item, and its handler. Menus, accelerators, the status-bar help and
// the command routing are all built from these rows; the toolbar has its own table.

#include <QStyle>

#include <span>
#include <string_view>

namespace zepbc::ide {

class MainWindow;

enum class CommandId : int {
  New = 1010,
  Open = 1020,
  Save = 1030,
  SaveAs = 1040,
  Print = 1110,
  Exit = 1210,
  Undo = 2010,
  Cut = 2110,
  Copy = 2120,
  Paste = 2130,
  Delete = 2140,
  SelectAll = 2150,
  Find = 2210,
  // Beyond the original commands.
  FindNext = 2220,
  FindPrevious = 2230,
  Replace = 2240,
  GoToLine = 2250,
  CompleteWord = 2260,
  GoToDefinition = 2270,
  CheckWhileTyping = 5010,
  SyntaxCheck = 3102,
  Compile = 3103,
  Download = 3104,
  RunInSimulator = 3110,
  // Keyboard access to the error listing, after the Compile menu's first three.
  NextError = 3201,
  PreviousError = 3202,
  SwitchWindow = 3203,
  SerialMonitor = 3204,
  // The debugger, in the simulator's window.
  ToggleBreakpoint = 3301,
  Continue = 3302,
  StepOver = 3303,
  StepInto = 3304,
  StepOut = 3305,
  TargetMachine = 4005,
  MasterCardId = 4010,
  PrimaryComPort = 4100,
  SecondaryComPort = 4110,
  TransactionFiles = 4140,
  DbfFiles = 4120,
  BarcodeSettings = 4130,
  RfidSettings = 40001,
  About = 9010,
};

// The original menus in their order, then the IDE's own.
enum class MenuId : int { File, Edit, Configure, Compile, Help, View, Debug };

inline constexpr std::string_view kMenuTitles[] = {"&File", "&Edit", "&Configure", "Com&pile", "&Help", "&View", "&Debug"};

// When a menu item is enabled; computed each time its menu opens.
enum class MenuRule {
  Always,
  WhenModified,          // the text or the settings changed
  WhenEditorModified,    // the editor's own modification flag
  WhenClipboardHasText,
  WhenSelection,
  WhenEditorHasText,
  LikeFindButton,
  LikeCompileButton,
  Grayed,                // for every target the IDE knows
  WhenTargetHasRfid,
  WhenListingNamesLines,  // the output window lists errors on source lines
};

using CommandHandler = void (*)(MainWindow&);

struct CommandRow {
  CommandId id;
  MenuId menu;
  bool separatorBefore;
  std::string_view text;        // menu text; after a tab, the key shown
  // Frame accelerator, empty when the key is the editor's own; shown after the text when the
  // text shows none. It runs its command only while the menu item would be enabled.
  std::string_view accelerator;
  std::string_view help;        // status-bar help while highlighted, may be empty
  MenuRule rule;
  CommandHandler handler;
};

std::span<const CommandRow> CommandTable();
const CommandRow* FindCommand(CommandId id);

struct ToolbarButton {
  CommandId id;
  std::string_view name;       // its tooltip
  std::string_view themeIcon;  // freedesktop icon name
  QStyle::StandardPixmap fallbackIcon;
};

// The toolbar buttons in order; a separator stands before each row that asks for one.
struct ToolbarRow {
  bool separatorBefore;
  ToolbarButton button;
};

std::span<const ToolbarRow> ToolbarTable();

}  // namespace zepbc::ide
