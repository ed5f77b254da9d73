/*
 * Holds the IDE's commands and toolbar buttons as two constant tables, so a command's menu, texts,
 * key, enabling rule and action sit together in one row. CommandTable() and ToolbarTable() hand
 * out the tables whole, and FindCommand() gets from a CommandId to its row. A toolbar row names
 * its command by id alone, and that id is the link back to the action and rule in the command
 * table. Nothing here runs a command or evaluates a rule: the rows only name the rule and carry a
 * function that takes the MainWindow to act on.
 */
#include "ide/command_table.h"

#include <algorithm>

#include "ide/editor_commands.h"
#include "ide/main_window.h"
#include "ide/simulator_controller.h"

namespace zepbc::ide {

namespace {

using M = MenuId;
using R = MenuRule;
using C = CommandId;

// Ids must stay unique, since FindCommand() stops at the first match. Key strings must too: Qt
// treats a shortcut shared by two enabled actions of one window as ambiguous and triggers neither.
// The text after a tab in a label is only what the menu shows. The lambdas capture nothing and
// receive the window as an argument, which lets the table be constexpr. Rows that call configure()
// repeat their own id inside the lambda, so a copied row needs both changed: with only the first
// changed, the new command would still pass the old id to configure().
constexpr CommandRow kCommands[] = {
    {C::New, M::File, false, "&New...\tCtrl+N", "Ctrl+N", "Creates a new document", R::Always,
     [](MainWindow& w) { w.newProgram(); }},
    {C::Open, M::File, false, "&Open...\tCtrl+O", "Ctrl+O", "Opens an existing document", R::Always,
     [](MainWindow& w) { w.openProgram(); }},
    {C::Save, M::File, false, "&Save\tCtrl+S", "Ctrl+S", "Saves the active document", R::WhenModified,
     [](MainWindow& w) { w.saveProgram(); }},
    {C::SaveAs, M::File, false, "Save &As...", "", "Saves the active document with a new name",
     R::Always, [](MainWindow& w) { w.saveProgramAs(); }},
    {C::Print, M::File, true, "&Print...\tCtrl+P", "Ctrl+P", "Prints the active document", R::Always,
     [](MainWindow& w) { w.printProgram(); }},
    {C::Exit, M::File, true, "&Exit\tAlt+F4", "", "Quites the application", R::Always,
     [](MainWindow& w) { w.close(); }},

    {C::Undo, M::Edit, false, "Undo\tCtrl+Z", "", "Undoes the preceding change", R::WhenEditorModified,
     [](MainWindow& w) { w.undo(); }},
    {C::Cut, M::Edit, true, "&Cut\tCtrl+X", "", "Cuts the selected text and puts it on the clipboard",
     R::WhenSelection, [](MainWindow& w) { w.cut(); }},
    {C::Copy, M::Edit, false, "C&opy\tCtrl+C", "",
     "Copies the selected text and puts it on the clipboard", R::WhenSelection,
     [](MainWindow& w) { w.copy(); }},
    {C::Paste, M::Edit, false, "&Paste\tCtrl+V", "", "Inserts clipboard contents to the document",
     R::WhenClipboardHasText, [](MainWindow& w) { w.paste(); }},
    {C::Delete, M::Edit, false, "&Delete\tDel", "", "Deletes the selected text", R::WhenSelection,
     [](MainWindow& w) { w.deleteSelection(); }},
    {C::SelectAll, M::Edit, false, "Select &All\tCtrl+A", "", "Selects the entire document",
     R::WhenEditorHasText, [](MainWindow& w) { w.selectAll(); }},
    {C::Find, M::Edit, true, "&Find...\tCtrl+F", "Ctrl+F", "Finds the specified text", R::LikeFindButton,
     [](MainWindow& w) { w.openFind(); }},
    {C::FindNext, M::Edit, false, "Find &Next", "F3", "Finds the next occurrence of the specified text",
     R::LikeFindButton, [](MainWindow& w) { w.editorCommands().findNext(); }},
    {C::FindPrevious, M::Edit, false, "Find Pre&vious", "Shift+F3",
     "Finds the previous occurrence of the specified text", R::LikeFindButton,
     [](MainWindow& w) { w.editorCommands().findPrevious(); }},
    {C::Replace, M::Edit, false, "R&eplace...", "Ctrl+H", "Replaces specific text with different text",
     R::LikeFindButton, [](MainWindow& w) { w.editorCommands().openReplace(); }},
    {C::GoToLine, M::Edit, false, "&Go to Line...", "Ctrl+G", "Moves to a specified line",
     R::Always, [](MainWindow& w) { w.editorCommands().goToLine(); }},
    {C::CompleteWord, M::Edit, true, "Complete &Word", "Ctrl+Space",
     "Completes the word being typed", R::Always, [](MainWindow& w) { w.editorCommands().completeWord(); }},
    {C::GoToDefinition, M::Edit, false, "Go &to Definition", "F12",
     "Moves to the definition of the label at the caret", R::WhenEditorHasText,
     [](MainWindow& w) { w.editorCommands().goToDefinition(); }},

    {C::TargetMachine, M::Configure, false, "&Target Machine...", "", "Select the target machine",
     R::Always, [](MainWindow& w) { w.configure(C::TargetMachine); }},
    {C::MasterCardId, M::Configure, false, "&Master Card ID...", "", "Sets the Master Card ID",
     R::Grayed, [](MainWindow& w) { w.configure(C::MasterCardId); }},
    {C::PrimaryComPort, M::Configure, false, "&Primary COM Port Settings...", "",
     "Sets the properties for primary COM port", R::Always,
     [](MainWindow& w) { w.configure(C::PrimaryComPort); }},
    {C::SecondaryComPort, M::Configure, false, "&Secondary COM Port Settings...", "",
     "Sets the properties for secondary COM port", R::Always,
     [](MainWindow& w) { w.configure(C::SecondaryComPort); }},
    {C::TransactionFiles, M::Configure, false, "&Configure Transaction Files...", "", "", R::Always,
     [](MainWindow& w) { w.configure(C::TransactionFiles); }},
    {C::DbfFiles, M::Configure, false, "Create &DBF Files...", "", "Creates Database Files for your program",
     R::Always, [](MainWindow& w) { w.configure(C::DbfFiles); }},
    {C::BarcodeSettings, M::Configure, false, "&Barcode Settings...", "", "Sets the barcode properties",
     R::Always, [](MainWindow& w) { w.configure(C::BarcodeSettings); }},
    {C::RfidSettings, M::Configure, false, "&RFID Settings...", "", "", R::WhenTargetHasRfid,
     [](MainWindow& w) { w.configure(C::RfidSettings); }},

    {C::SyntaxCheck, M::Compile, false, "&Syntax Checking", "Ctrl+F7",
     "Performs the syntax checking for the BASIC program", R::LikeCompileButton,
     [](MainWindow& w) { w.syntaxCheck(); }},
    {C::Compile, M::Compile, false, "&Compile", "F7", "Compile and build the program", R::LikeCompileButton,
     [](MainWindow& w) { w.compile(); }},
    {C::Download, M::Compile, false, "&Download...", "F8", "Downloads object code to the target machine",
     R::Always, [](MainWindow& w) { w.download(); }},
    {C::NextError, M::Compile, true, "&Next Error", "F4", "Goes to the line of the next error in the listing",
     R::WhenListingNamesLines, [](MainWindow& w) { w.goToNextError(); }},
    {C::PreviousError, M::Compile, false, "P&revious Error", "Shift+F4",
     "Goes to the line of the previous error in the listing", R::WhenListingNamesLines,
     [](MainWindow& w) { w.goToPreviousError(); }},
    {C::SwitchWindow, M::Compile, false, "Source/&Output Window", "F6",
     "Moves between the source window and the output window", R::Always,
     [](MainWindow& w) { w.switchWindow(); }},
    {C::RunInSimulator, M::Compile, true, "&Run in Simulator", "F5", "Runs the program in the simulator on the PC",
     R::LikeCompileButton, [](MainWindow& w) { w.runInSimulator(); }},
    {C::SerialMonitor, M::Compile, true, "Serial &Monitor...", "Ctrl+Shift+M",
     "Shows what a serial port receives and sends it lines", R::Always,
     [](MainWindow& w) { w.openSerialMonitor(); }},

    {C::About, M::Help, false, "&About...", "", "About the Tamsel BASIC Compiler", R::Always,
     [](MainWindow& w) { w.about(); }},

    // F5 is Run in Simulator's key, which goes on from a stop; Continue only shows it.
    {C::ToggleBreakpoint, M::Debug, false, "Toggle &Breakpoint", "F9", "Sets or removes a breakpoint on the caret's line",
     R::WhenEditorHasText, [](MainWindow& w) { w.simulator().toggleBreakpoint(); }},
    {C::Continue, M::Debug, true, "&Continue\tF5", "", "Runs the program in the simulator to its next breakpoint",
     R::LikeCompileButton, [](MainWindow& w) { w.runInSimulator(); }},
    {C::StepOver, M::Debug, false, "Step &Over", "F10", "Runs the line, GOSUB and SUB calls included, in the simulator",
     R::LikeCompileButton, [](MainWindow& w) { w.simulator().stepOver(); }},
    {C::StepInto, M::Debug, false, "Step &Into", "F11", "Runs to the next line, into a GOSUB or SUB, in the simulator",
     R::LikeCompileButton, [](MainWindow& w) { w.simulator().stepInto(); }},
    {C::StepOut, M::Debug, false, "Step O&ut", "Shift+F11", "Runs until the GOSUB or SUB returns, in the simulator",
     R::LikeCompileButton, [](MainWindow& w) { w.simulator().stepOut(); }},

    {C::CheckWhileTyping, M::View, false, "&Check While Typing", "Ctrl+Shift+F7",
     "Marks errors in the program while you type",
     R::Always, [](MainWindow& w) { w.editorCommands().toggleCheckWhileTyping(); }},
};

// These rows have no action or rule of their own. The Compile button, for example, leads through
// FindCommand(C::Compile) to the row with R::LikeCompileButton and w.compile(). Each id used here
// has a row in kCommands, and a new button needs one as well, or the lookup gives null. Each
// button names both an icon of the desktop's icon theme and a QStyle standard pixmap. QStyle
// defines none for cut, copy or paste, so those rows use pixmaps named for other purposes, such as
// SP_FileDialogNewFolder for Copy.
constexpr ToolbarRow kToolbar[] = {
    {true, {C::New, "New", "document-new", QStyle::SP_FileIcon}},
    {false, {C::Open, "Open", "document-open", QStyle::SP_DialogOpenButton}},
    {false, {C::Save, "Save", "document-save", QStyle::SP_DialogSaveButton}},
    {true, {C::Print, "Print", "document-print", QStyle::SP_FileDialogDetailedView}},
    {false, {C::Find, "Find", "edit-find", QStyle::SP_FileDialogContentsView}},
    {true, {C::Cut, "Cut", "edit-cut", QStyle::SP_DialogDiscardButton}},
    {false, {C::Copy, "Copy", "edit-copy", QStyle::SP_FileDialogNewFolder}},
    {false, {C::Paste, "Paste", "edit-paste", QStyle::SP_DialogApplyButton}},
    {false, {C::Undo, "Undo", "edit-undo", QStyle::SP_ArrowBack}},
    {true, {C::Compile, "Compile", "document-properties", QStyle::SP_FileDialogInfoView}},
};

}  // namespace

// The span refers to the static array and copies nothing, so it and pointers to its rows stay
// valid for the whole run. Rows come in table order, with those of one menu next to each other.
std::span<const CommandRow> CommandTable() { return kCommands; }

// Searches the rows from the top and returns a pointer into the static table, which the caller
// must not delete. The result is null for an id without a row, so an id that may lack one has to
// be checked before use; a CommandId added to the enum alone, without a row above, is such a case.
const CommandRow* FindCommand(CommandId id) {
  // Iterating over a plain array gives ordinary pointers, so the result of the search is already
  // the address of the row and needs no conversion.
  const auto* row = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [id](const CommandRow& command) { return command.id == id; });
  // When nothing matches, find_if returns the position one past the last row, which must not be
  // dereferenced; it becomes null here so that callers have a plain test.
  return row == std::end(kCommands) ? nullptr : row;
}

// Like CommandTable(), this is a view of static data in table order, so moving a row in kToolbar
// changes the order in which a caller walking the span meets the buttons.
std::span<const ToolbarRow> ToolbarTable() { return kToolbar; }

}  // namespace zepbc::ide
