// The Tamsel BASIC extension: the language served by `zepbc lsp`, and the commands, tasks,
// status bar and debugger that run zepbc on the program being edited.
'use strict';

const vscode = require('vscode');
const { ZepbcHost } = require('./zepbc_host');
const { LanguageServer } = require('./language_server');
const { BuildCommands } = require('./build_commands');
const { SerialCommands } = require('./serial');
const { TargetStatus } = require('./target');
const { Starters } = require('./starters');
const { Simulator, kDebugType } = require('./simulator');
const { ZepbcTaskProvider, kTaskType } = require('./tasks');

let server;

// Every command of the manifest, with what runs it; a test holds the two together.
function commandTable(parts) {
  const { build, serial, target, starters, simulator } = parts;
  return {
    'zepbc.check': (uri) => build.check(uri),
    'zepbc.compile': (uri) => build.compile(uri),
    'zepbc.download': (uri) => serial.download(uri),
    'zepbc.openMonitor': () => serial.openMonitor(),
    'zepbc.run': (uri) => simulator.run(uri),
    'zepbc.debug': (uri) => simulator.debug(uri),
    'zepbc.selectTarget': () => target.select(),
    'zepbc.newFromTemplate': () => starters.newFromTemplate(),
    'zepbc.openExample': () => starters.openExample(),
    'zepbc.restartServer': () => server.restart(),
  };
}

// Edit Terminal Settings comes from its own module; a build without it has the rest.
function registerSettingsEditor(context, host) {
  let settingsEditor;
  try {
    settingsEditor = require('./settings_editor');
  } catch (error) {
    if (error.code === 'MODULE_NOT_FOUND' && String(error.message).includes('settings_editor')) return false;
    throw error;
  }
  settingsEditor.registerSettingsEditor(context, host);
  return true;
}

function activate(context) {
  const host = new ZepbcHost(context);
  server = new LanguageServer(host);
  const diagnostics = vscode.languages.createDiagnosticCollection('zepbc');
  const target = new TargetStatus(host);
  const serial = new SerialCommands(host, context.workspaceState);
  const build = new BuildCommands(host, server, diagnostics);
  const simulator = new Simulator(host, build);
  const parts = { build, serial, target, starters: new Starters(host), simulator };
  for (const [id, run] of Object.entries(commandTable(parts))) {
    context.subscriptions.push(vscode.commands.registerCommand(id, run));
  }
  const settingsFiles = vscode.workspace.createFileSystemWatcher('**/*.{ini,INI}');
  const updateTarget = () => target.update();
  context.subscriptions.push(
    diagnostics,
    target,
    settingsFiles,
    settingsFiles.onDidChange(updateTarget),
    settingsFiles.onDidCreate(updateTarget),
    settingsFiles.onDidDelete(updateTarget),
    vscode.window.onDidChangeActiveTextEditor(updateTarget),
    vscode.window.onDidCloseTerminal((terminal) => serial.terminalClosed(terminal)),
    vscode.workspace.onDidCloseTextDocument((document) => diagnostics.delete(document.uri)),
    vscode.workspace.onDidChangeConfiguration((event) => {
      if (event.affectsConfiguration('zepbc.path') || event.affectsConfiguration('zepbc.target')) {
        server.restart();
        updateTarget();
      }
    }),
    vscode.tasks.registerTaskProvider(kTaskType, new ZepbcTaskProvider(host, context.workspaceState)),
    vscode.debug.registerDebugConfigurationProvider(kDebugType, simulator),
    vscode.debug.registerDebugAdapterDescriptorFactory(kDebugType, simulator),
  );
  registerSettingsEditor(context, host);
  updateTarget();
  return server.start();
}

function deactivate() {
  return server ? server.stop() : undefined;
}

module.exports = { activate, deactivate, commandTable, registerSettingsEditor };
