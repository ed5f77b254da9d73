// The settings editor for a program's NAME.ini: the Configure and barcode dialogs' settings as
// `zepbc settings schema` describes them, the values from `zepbc settings get`, and every
// change through `zepbc settings set`, with VS Code's undo, redo, dirty state and save.
'use strict';

const vscode = require('vscode');
const { execFile } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { SettingsModel } = require('./settings_model');

const kViewType = 'zepbc.settingsEditor';
const kCommand = 'zepbc.editSettings';

function runner(zepbc) {
  return (args) => new Promise((resolve) => {
    execFile(zepbc.path(), args, { encoding: 'utf8', maxBuffer: 16 * 1024 * 1024 }, (error, stdout, stderr) => {
      const code = error && typeof error.code === 'number' ? error.code : error ? -1 : 0;
      resolve({ code, stdout, stderr, error: code === -1 ? error : undefined });
    });
  });
}

class SettingsDocument {
  constructor(uri, model) {
    this.uri = uri;
    this.model = model;
    this.panels = new Set();
    // A change written by another program is shown at once, as a text editor shows it.
    this.watcher = vscode.workspace.createFileSystemWatcher(
      new vscode.RelativePattern(vscode.Uri.file(path.dirname(uri.fsPath)), path.basename(uri.fsPath)));
    const reload = async () => {
      if (this.model.reloadIfChanged()) await this.refresh();
    };
    this.watcher.onDidChange(reload);
    this.watcher.onDidCreate(reload);
  }

  dispose() {
    this.watcher.dispose();
    this.model.dispose();
  }

  async refresh() {
    const view = await this.model.view();
    for (const panel of this.panels) panel.webview.postMessage({ type: 'view', view });
  }
}

class SettingsEditorProvider {
  constructor(context, zepbc) {
    this.context = context;
    this.run = runner(zepbc);
    this.changed = new vscode.EventEmitter();
    this.onDidChangeCustomDocument = this.changed.event;
  }

  // A document restored after a hot exit takes up the changes its backup holds.
  async openCustomDocument(uri, openContext) {
    const model = new SettingsModel(uri.fsPath, this.run);
    if (openContext && openContext.backupId) {
      const backup = await vscode.workspace.fs.readFile(vscode.Uri.parse(openContext.backupId));
      model.changes = JSON.parse(Buffer.from(backup).toString('utf8'));
    }
    return new SettingsDocument(uri, model);
  }

  async resolveCustomEditor(document, panel) {
    const media = vscode.Uri.joinPath(this.context.extensionUri, 'media', 'settings');
    panel.webview.options = { enableScripts: true, localResourceRoots: [media] };
    panel.webview.html = this.html(panel.webview, media);
    document.panels.add(panel);
    panel.onDidDispose(() => document.panels.delete(panel));
    panel.webview.onDidReceiveMessage(async (message) => {
      if (message.type === 'ready') await document.refresh();
      if (message.type === 'change') await this.change(document, message.key, message.value);
    });
  }

  async change(document, key, value) {
    const result = await document.model.edit(key, value);
    if (!result.ok) {
      vscode.window.showErrorMessage(result.message);
    } else {
      if (result.notes) vscode.window.showInformationMessage(result.notes);
      this.changed.fire({
        document,
        label: `Set ${key}`,
        undo: async () => { document.model.undo(); await document.refresh(); },
        redo: async () => { document.model.redo(); await document.refresh(); },
      });
    }
    await document.refresh();
  }

  async saveCustomDocument(document) {
    await document.model.save();
    await document.refresh();
  }

  async saveCustomDocumentAs(document, destination) {
    await document.model.save(destination.fsPath);
  }

  async revertCustomDocument(document) {
    document.model.revert();
    await document.refresh();
  }

  // The backup is the list of changes: restored, they are applied to the file as it is then.
  async backupCustomDocument(document, context) {
    await vscode.workspace.fs.writeFile(context.destination, Buffer.from(JSON.stringify(document.model.changes)));
    return { id: context.destination.toString(), delete: () => vscode.workspace.fs.delete(context.destination) };
  }

  html(webview, media) {
    const nonce = crypto.randomBytes(16).toString('base64');
    const script = webview.asWebviewUri(vscode.Uri.joinPath(media, 'editor.js'));
    const style = webview.asWebviewUri(vscode.Uri.joinPath(media, 'editor.css'));
    return `<!DOCTYPE html><html lang="en"><head><meta charset="UTF-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src ${webview.cspSource}; script-src 'nonce-${nonce}';">
<link rel="stylesheet" href="${style}"><title>Terminal Settings</title></head>
<body><div id="settings"><p>Reading the settings...</p></div>
<script nonce="${nonce}" src="${script}"></script></body></html>`;
  }
}

// The settings file of the active program (NAME.ini beside NAME.bas), or the active .ini.
function settingsFileOf(uri) {
  const file = uri ? uri.fsPath : vscode.window.activeTextEditor && vscode.window.activeTextEditor.document.uri.fsPath;
  if (!file) return undefined;
  if (/\.ini$/i.test(file)) return file;
  const parsed = path.parse(file);
  const candidates = ['.ini', '.INI'].map((extension) => path.join(parsed.dir, parsed.name + extension));
  return candidates.find((candidate) => fs.existsSync(candidate)) || candidates[0];
}

async function editSettings(uri) {
  const file = settingsFileOf(uri);
  if (!file) {
    vscode.window.showErrorMessage('Open a Tamsel BASIC program or its settings file (NAME.ini) first.');
    return;
  }
  if (!fs.existsSync(file)) {
    vscode.window.showErrorMessage(`There is no settings file ${file}: Select Target Terminal writes one.`);
    return;
  }
  await vscode.commands.executeCommand('vscode.openWith', vscode.Uri.file(file), kViewType);
}

function registerSettingsEditor(context, zepbc) {
  const provider = new SettingsEditorProvider(context, zepbc);
  context.subscriptions.push(
    vscode.window.registerCustomEditorProvider(kViewType, provider, {
      webviewOptions: { retainContextWhenHidden: true },
      supportsMultipleEditorsPerDocument: false,
    }),
    vscode.commands.registerCommand(kCommand, editSettings),
  );
  return provider;
}

module.exports = { registerSettingsEditor, settingsFileOf, kViewType, kCommand };
