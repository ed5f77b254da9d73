/*
 * Searches and replaces through Scintilla's search target, a byte range held by the editor apart
 * from the selection. The flags are set first, then SearchIn sets the range, and a match narrows
 * the target to itself. The size check, the replacement and the final selection all read that
 * narrowed target, so no other search may come between them.
 */
#include "ide/editor_search.h"

namespace zepbc::ide {

namespace {

void SetSearchFlags(SourceEditor& editor, FindOptions options) {
  int flags = 0;
  if (options.matchCase) flags |= QsciScintilla::SCFIND_MATCHCASE;
  if (options.wholeWord) flags |= QsciScintilla::SCFIND_WHOLEWORD;
  editor.SendScintilla(QsciScintilla::SCI_SETSEARCHFLAGS, flags);
}

// Searches [from, to) (backwards when from > to); the match's start, or -1.
long SearchIn(SourceEditor& editor, const QByteArray& text, long from, long to) {
  editor.SendScintilla(QsciScintilla::SCI_SETTARGETSTART, from);
  editor.SendScintilla(QsciScintilla::SCI_SETTARGETEND, to);
  return editor.SendScintilla(QsciScintilla::SCI_SEARCHINTARGET, static_cast<uintptr_t>(text.size()), text.constData());
}

// Whether replacing the current target keeps the text within the editor's limit (the editor
// would drop the inserted text, not the deletion, of a replacement beyond it).
bool ReplacementFits(SourceEditor& editor, const QByteArray& replacement) {
  // A text of 100 bytes with a 3-byte match and a 5-byte replacement would grow to 102, and that
  // is held against the limit.
  const long targetLength = editor.SendScintilla(QsciScintilla::SCI_GETTARGETEND) -
                            editor.SendScintilla(QsciScintilla::SCI_GETTARGETSTART);
  return editor.textLength() - targetLength + replacement.size() <= kEditorTextLimit;
}

}  // namespace

bool FindPrevious(SourceEditor& editor, const QByteArray& text, FindOptions options) {
  if (text.isEmpty()) return false;
  SetSearchFlags(editor, options);
  // Starting at the selection's start keeps a selected match from being found again: with 10 to 13
  // selected, only 10 down to 0 is searched. It does not wrap around.
  const long found = SearchIn(editor, text, editor.selectionStartPosition(), 0);
  if (found < 0) return false;
  editor.SendScintilla(QsciScintilla::SCI_SETSEL, static_cast<unsigned long>(found),
                       editor.SendScintilla(QsciScintilla::SCI_GETTARGETEND));
  return true;
}

bool ReplaceSelection(SourceEditor& editor, const QByteArray& text, const QByteArray& replacement,
                      FindOptions options) {
  if (text.isEmpty() || !editor.hasSelectedText()) return false;
  SetSearchFlags(editor, options);
  // For the text "AB" and a selected "ABAB" at 0 to 4, the match ends at 2, so the selection is
  // refused.
  const long start = editor.selectionStartPosition();
  const long end = editor.selectionEndPosition();
  // The selection must be exactly one occurrence.
  if (SearchIn(editor, text, start, end) != start || editor.SendScintilla(QsciScintilla::SCI_GETTARGETEND) != end) {
    return false;
  }
  if (!ReplacementFits(editor, replacement)) return false;
  editor.SendScintilla(QsciScintilla::SCI_REPLACETARGET, static_cast<uintptr_t>(replacement.size()),
                       replacement.constData());
  // Selects the inserted text; an empty replacement leaves just the caret at the start.
  editor.SendScintilla(QsciScintilla::SCI_SETSEL, static_cast<unsigned long>(start),
                       start + static_cast<long>(replacement.size()));
  return true;
}

int ReplaceAll(SourceEditor& editor, const QByteArray& text, const QByteArray& replacement, FindOptions options) {
  if (text.isEmpty()) return 0;
  SetSearchFlags(editor, options);
  int count = 0;
  long from = 0;
  // Every way out of the loop, the break included, must reach endUndoAction, or later edits would
  // join this undo step.
  editor.beginUndoAction();
  // The length is read anew for each search because every replacement can change it.
  for (long found = SearchIn(editor, text, from, editor.textLength()); found >= 0;
       found = SearchIn(editor, text, from, editor.textLength())) {
    if (!ReplacementFits(editor, replacement)) break;  // the rest stays as it was
    editor.SendScintilla(QsciScintilla::SCI_REPLACETARGET, static_cast<uintptr_t>(replacement.size()),
                         replacement.constData());
    ++count;
    // After a replacement the target covers the new text, so the search goes on behind it.
    // Replacing "a" with "aa" at 0 continues at 2 and cannot loop on its own output.
    from = editor.SendScintilla(QsciScintilla::SCI_GETTARGETEND);
  }
  editor.endUndoAction();
  return count;
}

}  // namespace zepbc::ide
