// activate() against stand-ins for VS Code and the language client: what it starts, with
// which settings, what it registers, and how a zepbc that fails is reported.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { loadWith } = require('./support/load');
const { createFakeVscode, memento } = require('./support/fake_vscode');
const manifest = require('../package.json');

const State = { Stopped: 1, Starting: 3, Running: 2 };

// A language client that records itself; `failStart` makes start() fail as a missing
// executable does.
function fakeClientModule({ failStart = false } = {}) {
  const started = [];
  class LanguageClient {
    constructor(id, name, server, options) {
      this.listeners = [];
      this.state = State.Stopped;
      Object.assign(this, { id, name, server, options });
      started.push(this);
    }

    onDidChangeState(listener) {
      this.listeners.push(listener);
    }

    setState(newState) {
      const oldState = this.state;
      this.state = newState;
      for (const listener of this.listeners) listener({ oldState, newState });
    }

    start() {
      if (failStart) return Promise.reject(new Error('spawn zepbc ENOENT'));
      this.setState(State.Running);
      return Promise.resolve();
    }

    stop() {
      this.setState(State.Stopped);
      return Promise.resolve();
    }
  }
  return { started, module: { LanguageClient, State, CloseAction: { DoNotRestart: 1 }, ErrorAction: { Shutdown: 2 } } };
}

// Waits (a bounded time) for what a restart does after its start check has run.
async function until(condition, ms = 5000) {
  const deadline = Date.now() + ms;
  while (!condition()) {
    if (Date.now() > deadline) throw new Error('timed out');
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}

// zepbc.path is node by default: activate() first checks that the executable starts
// (`--version`), and node answers that as zepbc does.
function activateWith({ settings = { 'zepbc.path': process.execPath }, answers = [], failStart = false, extra = {} } = {}) {
  const vscode = createFakeVscode({ settings, answers });
  const client = fakeClientModule({ failStart });
  const extension = loadWith({ vscode, 'vscode-languageclient/node': client.module, ...extra }, 'extension.js');
  const context = { subscriptions: [], extensionPath: '/nonexistent/extension', workspaceState: memento() };
  return { vscode, client, extension, context, activated: extension.activate(context) };
}

test('starts zepbc lsp for file and untitled programs', async () => {
  const { client, extension, activated } = activateWith();
  await activated;
  assert.strictEqual(client.started.length, 1);
  const [lsp] = client.started;
  assert.deepStrictEqual(lsp.server, { command: process.execPath, args: ['lsp'] });
  assert.deepStrictEqual(lsp.options.documentSelector, [
    { scheme: 'file', language: 'tamsel-basic' },
    { scheme: 'untitled', language: 'tamsel-basic' },
  ]);
  assert.deepStrictEqual(lsp.options.initializationOptions, {});
  assert.strictEqual(lsp.state, State.Running);
  await extension.deactivate();
  assert.strictEqual(lsp.state, State.Stopped);
});

test('a changed zepbc.path or zepbc.target restarts the server with it, other settings do not', async () => {
  const settings = { 'zepbc.path': process.execPath, 'zepbc.target': 'cedar' };
  const { vscode, client, activated } = activateWith({ settings });
  await activated;
  assert.strictEqual(client.started[0].server.command, process.execPath);
  assert.deepStrictEqual(client.started[0].options.initializationOptions, { target: 'cedar' });

  settings['zepbc.target'] = 'alder';
  await vscode.events.configuration.fire({ affectsConfiguration: (name) => name === 'zepbc.target' });
  await until(() => client.started.length === 2);
  assert.strictEqual(client.started[0].state, State.Stopped);
  assert.deepStrictEqual(client.started[1].options.initializationOptions, { target: 'alder' });
  // A restart is no failure: nothing is reported.
  assert.deepStrictEqual(vscode.record.messages, []);

  await vscode.events.configuration.fire({ affectsConfiguration: (name) => name === 'zepbc.monitor.hex' });
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.strictEqual(client.started.length, 2);
});

test('a zepbc that cannot be started is reported once, in the status bar and a message with its actions', async () => {
  const { vscode, client, activated } = activateWith({ settings: { 'zepbc.path': '/nonexistent/zepbc' },
    answers: ['Set zepbc.path'] });
  await activated;
  await new Promise(setImmediate);
  // No client is started for it, so the client's own notice does not repeat the message.
  assert.strictEqual(client.started.length, 0);
  assert.deepStrictEqual(vscode.record.messages.map((m) => [m.severity, m.text, m.actions]), [['error',
    'zepbc could not be started (/nonexistent/zepbc): spawn /nonexistent/zepbc ENOENT', ['Show Log', 'Set zepbc.path']]]);
  const problem = vscode.record.statusBarItems.find((item) => item.id === 'zepbc.problem');
  assert.ok(problem.visible);
  assert.strictEqual(problem.text, '$(error) zepbc');
  assert.strictEqual(problem.command, 'zepbc.showProblem');
  assert.deepStrictEqual(vscode.record.executed.pop(), { id: 'workbench.action.openSettings', args: ['zepbc.path'] });
});

test('a language server that fails to start is reported with the client\'s reason', async () => {
  const { vscode, activated } = activateWith({ failStart: true, answers: ['Show Log'] });
  await activated;
  await new Promise(setImmediate);
  assert.deepStrictEqual(vscode.record.messages.map((m) => m.text),
    [`zepbc could not be started (${process.execPath}): spawn zepbc ENOENT`]);
});

test('a server that stops by itself is reported; Restart Language Server starts it again and clears that', async () => {
  const { vscode, client, activated } = activateWith({ answers: [undefined] });
  await activated;
  client.started[0].setState(State.Stopped);
  assert.match(vscode.record.messages[0].text, /^zepbc lsp stopped/);
  const problem = vscode.record.statusBarItems.find((item) => item.id === 'zepbc.problem');
  assert.ok(problem.visible);
  await vscode.commands.executeCommand('zepbc.restartServer');
  assert.strictEqual(client.started.length, 2);
  assert.strictEqual(client.started[1].state, State.Running);
  assert.ok(!problem.visible);
});

test('every command of the manifest has its handler, and the palette lists them under the product', async () => {
  const { vscode, extension, activated } = activateWith();
  await activated;
  const declared = manifest.contributes.commands.map((command) => command.command).sort();
  assert.deepStrictEqual([...vscode.record.commands.keys()].sort(), declared);
  // The host registers its own command, the settings editor its one.
  const elsewhere = ['zepbc.showProblem', 'zepbc.editSettings'];
  assert.deepStrictEqual(Object.keys(extension.commandTable({})).sort(), declared.filter((id) => !elsewhere.includes(id)));
  for (const command of manifest.contributes.commands) assert.strictEqual(command.category, 'Tamsel BASIC', command.command);
  // Every menu entry names a declared command.
  for (const [menu, entries] of Object.entries(manifest.contributes.menus)) {
    for (const entry of entries) assert.ok(declared.includes(entry.command), `${menu}: ${entry.command}`);
  }
});

test('Edit Terminal Settings is registered when its module is there, with the executable the extension uses', async () => {
  const calls = [];
  const settingsEditor = { registerSettingsEditor: (context, zepbc) => calls.push({ context, executable: zepbc.path() }) };
  const { context, activated } = activateWith({ extra: { './settings_editor': settingsEditor } });
  await activated;
  assert.deepStrictEqual(calls, [{ context, executable: process.execPath }]);
  // Without it the rest works (the first test activates without it).
});

test('the manifest: grammar, language, the machine-only zepbc.path, the problem matcher and the debugger', () => {
  const [language] = manifest.contributes.languages;
  assert.deepStrictEqual(language.extensions, ['.bas', '.BAS']);
  assert.strictEqual(manifest.contributes.grammars[0].language, language.id);
  assert.strictEqual(require('../syntaxes/tamsel-basic.tmLanguage.json').scopeName, manifest.contributes.grammars[0].scopeName);
  // A workspace must not choose the executable that runs.
  assert.strictEqual(manifest.contributes.configuration.properties['zepbc.path'].scope, 'machine');
  assert.strictEqual(manifest.contributes.configuration.properties['zepbc.path'].default, '');
  assert.strictEqual(manifest.main, './dist/extension.js');
  assert.deepStrictEqual(manifest.contributes.debuggers.map((debuggerType) => debuggerType.type), ['zepbc']);
  assert.strictEqual(manifest.contributes.problemMatchers[0].name, 'zepbc');
  assert.strictEqual(path.basename(manifest.icon), 'icon.png');
});
