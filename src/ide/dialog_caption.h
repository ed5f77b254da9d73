#pragma once

// Dialogs wide enough for their caption: a window system cuts a caption that does not fit
// its title bar ("About Tams...IC Compiler"), so each dialog is made at least that wide.

#include <QString>

class QDialog;
class QWidget;

namespace zepbc::ide {

// The width the title bar needs to show `caption` whole: its text in a bold face of the
// window's font (as most window systems draw captions), its icon and its buttons.
int CaptionWidth(const QString& caption, const QWidget& window);

// Makes the dialog (a message box too) at least as wide as its caption needs.
void FitToCaption(QDialog& dialog);

}  // namespace zepbc::ide
