#pragma once

// Searching and replacing in the source editor beyond Find's forward search: backwards,
// the selection, and every occurrence at once as one undo step.

#include <QByteArray>

#include "ide/source_editor.h"

namespace zepbc::ide {

// Searches backward from the selection's start to the start of the text; selects the match
// and returns true, or leaves the selection and returns false.
bool FindPrevious(SourceEditor& editor, const QByteArray& text, FindOptions options);

// Replaces the selection when it is an occurrence of `text`; true when it did.
bool ReplaceSelection(SourceEditor& editor, const QByteArray& text, const QByteArray& replacement,
                      FindOptions options);

// Replaces every occurrence of `text` in one undo step; the number replaced.
int ReplaceAll(SourceEditor& editor, const QByteArray& text, const QByteArray& replacement, FindOptions options);

}  // namespace zepbc::ide
