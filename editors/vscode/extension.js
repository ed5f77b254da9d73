// Starts `zepbc lsp` for Tamsel BASIC documents: the diagnostics, completion and navigation
// all come from the compiler's own language service.
'use strict';

const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function activate(context) {
  const settings = vscode.workspace.getConfiguration('zepbc');
  const target = settings.get('target', '');
  // Started without a transport option, the client adds no "--stdio": `zepbc lsp` serves
  // stdin and stdout.
  const server = { command: settings.get('path', 'zepbc'), args: ['lsp'] };
  client = new LanguageClient('zepbc', 'Tamsel BASIC (zepbc lsp)', server, {
    documentSelector: [
      { scheme: 'file', language: 'tamsel-basic' },
      { scheme: 'untitled', language: 'tamsel-basic' },
    ],
    initializationOptions: target ? { target } : {},
  });
  require('./src/settings_editor').registerSettingsEditor(context, { path: () => settings.get('path', 'zepbc') });
  context.subscriptions.push(
    vscode.workspace.onDidChangeConfiguration((event) => {
      if (event.affectsConfiguration('zepbc')) {
        vscode.window.showInformationMessage('Reload the window to restart zepbc lsp with the new settings.');
      }
    }),
  );
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
