// New Program from Template... and Open Example...: from the templates zepbc has built in and
// the examples that ship with it.
'use strict';

const vscode = require('vscode');
const fs = require('node:fs');
const path = require('node:path');
const { parseTemplates } = require('./zepbc_output');
const { kLanguageId } = require('./programs');
const { kTargets, kDefaultTarget, displayName } = require('./target');

// An example's title is its first comment line (`' Arrays: one and two dimensions ...`).
function exampleTitle(text) {
  const first = text.split(/\r?\n/, 1)[0];
  const match = /^\s*(?:'|REM\s)\s*(.*)$/i.exec(first);
  return match ? match[1].trim() : '';
}

function listExamples(folder) {
  return fs.readdirSync(folder).filter((name) => /\.bas$/i.test(name)).sort().map((name) => {
    const file = path.join(folder, name);
    return { file, name, title: exampleTitle(fs.readFileSync(file, 'latin1')) };
  });
}

class Starters {
  constructor(host) {
    this.host = host;
  }

  async newFromTemplate() {
    const listed = await this.host.run(['new', '--list']);
    if (listed.error) return undefined;
    const template = await vscode.window.showQuickPick(parseTemplates(listed.stdout).map((row) => ({
      label: row.name, description: row.description })), { title: 'New Program from Template' });
    if (!template) return undefined;
    const configured = vscode.workspace.getConfiguration('zepbc').get('target', '') || kDefaultTarget;
    const target = await vscode.window.showQuickPick(kTargets.map((name) => ({ label: displayName(name), name,
      description: name === configured ? 'default' : '' })), { title: 'Target Tamsel Terminal',
      placeHolder: `Target terminal (default ${displayName(configured)})` });
    if (!target) return undefined;
    const folder = vscode.workspace.workspaceFolders ? vscode.workspace.workspaceFolders[0].uri : undefined;
    const uri = await vscode.window.showSaveDialog({ title: 'New Program', filters: { 'Tamsel BASIC': ['bas'] },
      defaultUri: folder ? vscode.Uri.joinPath(folder, `${template.label.replace(/-/g, '_')}.bas`) : undefined });
    if (!uri) return undefined;
    // zepbc writes NAME.bas and NAME.ini, and never replaces a file.
    const made = await this.host.run(['new', '--template', template.label, '--target', target.name, '--', uri.fsPath]);
    if (made.error) return undefined;
    if (made.code !== 0) {
      vscode.window.showErrorMessage(made.stderr.trim() || `zepbc new ended with status ${made.code}.`);
      return undefined;
    }
    return vscode.window.showTextDocument(uri);
  }

  async openExample() {
    const folder = this.host.dataFolder('examples');
    if (!folder) {
      vscode.window.showErrorMessage('No examples were found beside the extension or the zepbc executable.');
      return undefined;
    }
    const picked = await vscode.window.showQuickPick(listExamples(folder).map((example) => ({
      label: example.title || example.name, description: example.name, example })), { title: 'Open Example' });
    if (!picked) return undefined;
    // A copy: saving it never touches the installed original.
    const content = fs.readFileSync(picked.example.file, 'latin1');
    const document = await vscode.workspace.openTextDocument({ language: kLanguageId, content });
    return vscode.window.showTextDocument(document);
  }
}

module.exports = { Starters, exampleTitle, listExamples };
