// The program a command works on, saved first, and the files zepbc names after it.
'use strict';

const vscode = require('vscode');
const path = require('node:path');

const kLanguageId = 'tamsel-basic';

// Replaces the extension of the file name only (a "." in a folder's name never counts), as
// zepbc names NAME.zep and NAME.ini.
function siblingPath(file, extension, paths = path) {
  const parsed = paths.parse(file);
  return paths.join(parsed.dir, parsed.name + extension);
}

// The file a command was given (an explorer or editor-title menu passes its URI), else the
// active program; an open document is saved first so that zepbc reads what the editor shows.
async function savedProgram(uri) {
  const document = uri
    ? vscode.workspace.textDocuments.find((open) => open.uri.toString() === uri.toString())
    : activeProgramDocument();
  if (!document) {
    if (uri && uri.scheme === 'file') return uri.fsPath;
    vscode.window.showWarningMessage('Open a Tamsel BASIC program first.');
    return undefined;
  }
  if (document.isUntitled) {
    vscode.window.showWarningMessage('Save the program first: zepbc works on program files.');
    return undefined;
  }
  if (document.isDirty && !(await document.save())) return undefined;
  return document.uri.fsPath;
}

function activeProgramDocument() {
  const editor = vscode.window.activeTextEditor;
  return editor && editor.document.languageId === kLanguageId ? editor.document : undefined;
}

module.exports = { kLanguageId, siblingPath, savedProgram, activeProgramDocument };
