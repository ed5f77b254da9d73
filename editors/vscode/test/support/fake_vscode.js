// A stand-in for the `vscode` module that records what the extension asks of the editor and
// answers its questions from a script: `answers` holds, in order, what each quick pick, input
// box, save dialog and message should return.
'use strict';

const path = require('node:path');

class Uri {
  constructor(fsPath, scheme = 'file') {
    this.fsPath = fsPath;
    this.scheme = scheme;
  }

  static file(fsPath) {
    return new Uri(fsPath);
  }

  static joinPath(base, ...parts) {
    return new Uri(path.join(base.fsPath, ...parts));
  }

  toString() {
    return `${this.scheme}://${this.fsPath}`;
  }
}

class Range {
  constructor(startLine, startCharacter, endLine, endCharacter) {
    Object.assign(this, { startLine, startCharacter, endLine, endCharacter });
  }
}

class Diagnostic {
  constructor(range, message, severity) {
    Object.assign(this, { range, message, severity });
  }
}

function emitter() {
  const listeners = [];
  const event = (listener) => {
    listeners.push(listener);
    return { dispose() {} };
  };
  event.fire = (value) => Promise.all(listeners.map((listener) => listener(value)));
  return event;
}

function createFakeVscode({ settings = {}, answers = [] } = {}) {
  const record = { messages: [], quickPicks: [], terminals: [], diagnostics: new Map(), executed: [],
    commands: new Map(), statusBarItems: [], opened: [], settingsUpdates: [], progress: [], debugStarts: [], log: [] };
  const events = { activeEditor: emitter(), closeTerminal: emitter(), configuration: emitter() };
  const next = (kind) => {
    const answer = answers.shift();
    if (typeof answer === 'function') return answer;
    return () => answer;
  };
  const message = (severity) => (text, ...rest) => {
    const actions = rest.filter((item) => typeof item === 'string');
    record.messages.push({ severity, text, actions });
    return Promise.resolve(actions.length ? next('message')(actions) : undefined);
  };
  const vscode = {
    record,
    events,
    settings,
    Uri,
    Range,
    Diagnostic,
    DiagnosticSeverity: { Error: 0, Warning: 1 },
    StatusBarAlignment: { Left: 1, Right: 2 },
    ProgressLocation: { Notification: 15 },
    ConfigurationTarget: { Global: 1 },
    TaskScope: { Workspace: 2 },
    TaskGroup: { Build: 'build' },
    Task: class {
      constructor(definition, scope, name, source, execution, problemMatchers) {
        Object.assign(this, { definition, scope, name, source, execution, problemMatchers });
      }
    },
    ProcessExecution: class {
      constructor(processPath, args) {
        Object.assign(this, { process: processPath, args });
      }
    },
    EventEmitter: class {
      constructor() {
        this.event = emitter();
      }

      fire(value) {
        this.event.fire(value);
      }

      dispose() {}
    },
    DebugAdapterExecutable: class {
      constructor(command, args) {
        Object.assign(this, { command, args });
      }
    },
    window: {
      activeTextEditor: undefined,
      createOutputChannel: (name) => ({ name, append: (text) => record.log.push(text),
        appendLine: (text) => record.log.push(`${text}\n`), show() {}, dispose() {} }),
      createStatusBarItem: (id) => {
        const item = { id, text: '', visible: false, show() { this.visible = true; }, hide() { this.visible = false; },
          dispose() {} };
        record.statusBarItems.push(item);
        return item;
      },
      showInformationMessage: message('information'),
      showWarningMessage: message('warning'),
      showErrorMessage: message('error'),
      showQuickPick: (items, options) => {
        record.quickPicks.push({ items, options });
        return Promise.resolve(next('pick')(items, options));
      },
      showInputBox: (options) => Promise.resolve(next('input')(options)),
      showSaveDialog: (options) => Promise.resolve(next('save')(options)),
      withProgress: (options, task) => {
        const token = { cancel: emitter(), onCancellationRequested: undefined };
        token.onCancellationRequested = token.cancel;
        record.progress.push({ options, token, reports: [] });
        return task({ report: (value) => record.progress[record.progress.length - 1].reports.push(value) }, token);
      },
      createTerminal: (options) => {
        const terminal = { options, shown: false, disposed: false, processId: Promise.resolve(undefined),
          show() { this.shown = true; }, dispose() { this.disposed = true; events.closeTerminal.fire(this); } };
        record.terminals.push(terminal);
        return terminal;
      },
      showTextDocument: (document) => {
        record.opened.push(document);
        return Promise.resolve({ document });
      },
      registerCustomEditorProvider: () => ({ dispose() {} }),
      onDidChangeActiveTextEditor: events.activeEditor,
      onDidCloseTerminal: events.closeTerminal,
    },
    workspace: {
      textDocuments: [],
      workspaceFolders: undefined,
      getConfiguration: (section) => ({
        get: (key, fallback) => {
          const name = `${section}.${key}`;
          return name in settings ? settings[name] : fallback;
        },
        update: (key, value) => {
          settings[`${section}.${key}`] = value;
          record.settingsUpdates.push({ key: `${section}.${key}`, value });
          return Promise.resolve();
        },
      }),
      onDidChangeConfiguration: events.configuration,
      onDidCloseTextDocument: () => ({ dispose() {} }),
      createFileSystemWatcher: () => ({ onDidChange: () => ({}), onDidCreate: () => ({}), onDidDelete: () => ({}),
        dispose() {} }),
      openTextDocument: (what) => Promise.resolve({ ...what, isUntitled: true }),
      getWorkspaceFolder: () => undefined,
    },
    commands: {
      registerCommand: (id, run) => {
        record.commands.set(id, run);
        return { dispose() {} };
      },
      executeCommand: (id, ...args) => {
        record.executed.push({ id, args });
        const run = record.commands.get(id);
        return Promise.resolve(run ? run(...args) : undefined);
      },
    },
    languages: {
      createDiagnosticCollection: () => ({
        set: (uri, list) => record.diagnostics.set(uri.fsPath, list),
        delete: (uri) => record.diagnostics.delete(uri.fsPath),
        dispose() {},
      }),
    },
    tasks: { registerTaskProvider: () => ({ dispose() {} }) },
    debug: {
      registerDebugConfigurationProvider: () => ({ dispose() {} }),
      registerDebugAdapterDescriptorFactory: () => ({ dispose() {} }),
      startDebugging: (folder, configuration) => {
        record.debugStarts.push(configuration);
        return Promise.resolve(true);
      },
    },
  };
  return vscode;
}

// A saved program open in the active editor.
function programDocument(file, { dirty = false } = {}) {
  return { uri: Uri.file(file), languageId: 'tamsel-basic', isUntitled: false, isDirty: dirty,
    save() { this.isDirty = false; return Promise.resolve(true); } };
}

// A workspace's memento: get with a fallback, update.
function memento() {
  const values = new Map();
  return { get: (key, fallback) => (values.has(key) ? values.get(key) : fallback),
    update: (key, value) => Promise.resolve(values.set(key, value)) };
}

module.exports = { createFakeVscode, programDocument, memento, Uri };
