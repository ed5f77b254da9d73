// The extension's glue without VS Code: `vscode` and the language client are replaced by
// recorders, so the test sees what activate() asks them to start.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const Module = require('node:module');

function loadExtension(settings) {
  const started = [];
  const fakes = {
    vscode: {
      workspace: {
        getConfiguration: (section) => {
          assert.strictEqual(section, 'zepbc');
          return { get: (key, fallback) => (key in settings ? settings[key] : fallback) };
        },
        onDidChangeConfiguration: () => ({ dispose() {} }),
      },
      window: { showInformationMessage() {}, registerCustomEditorProvider: () => ({ dispose() {} }) },
      commands: { registerCommand: () => ({ dispose() {} }) },
      EventEmitter: class { constructor() { this.event = () => ({ dispose() {} }); } fire() {} },
    },
    'vscode-languageclient/node': {
      LanguageClient: class {
        constructor(id, name, server, client) {
          started.push({ id, name, server, client, running: false });
        }
        start() {
          started[started.length - 1].running = true;
          return Promise.resolve();
        }
        stop() {
          started[started.length - 1].running = false;
          return Promise.resolve();
        }
      },
    },
  };
  // The fakes stay in place: activate() loads the settings editor's module, which asks for vscode.
  const load = Module._load;
  Module._load = function (request, ...rest) {
    return request in fakes ? fakes[request] : load.call(this, request, ...rest);
  };
  delete require.cache[require.resolve('../extension.js')];
  delete require.cache[require.resolve('../src/settings_editor.js')];
  return { extension: require('../extension.js'), started };
}

test('starts zepbc lsp for file and untitled programs, with the default command', async () => {
  const { extension, started } = loadExtension({});
  const context = { subscriptions: [] };
  await extension.activate(context);
  assert.strictEqual(started.length, 1);
  assert.deepStrictEqual(started[0].server, { command: 'zepbc', args: ['lsp'] });
  assert.deepStrictEqual(started[0].client.documentSelector, [
    { scheme: 'file', language: 'tamsel-basic' },
    { scheme: 'untitled', language: 'tamsel-basic' },
  ]);
  assert.deepStrictEqual(started[0].client.initializationOptions, {});
  assert.ok(started[0].running);
  await extension.deactivate();
  assert.ok(!started[0].running);
});

test('takes the executable and the target from the settings', async () => {
  const { extension, started } = loadExtension({ path: '/opt/zepbc/bin/zepbc', target: 'cedar' });
  await extension.activate({ subscriptions: [] });
  assert.strictEqual(started[0].server.command, '/opt/zepbc/bin/zepbc');
  assert.deepStrictEqual(started[0].client.initializationOptions, { target: 'cedar' });
});

test('the manifest names the grammar and the language the client serves', () => {
  const manifest = require('../package.json');
  const [language] = manifest.contributes.languages;
  assert.deepStrictEqual(language.extensions, ['.bas', '.BAS']);
  assert.strictEqual(manifest.contributes.grammars[0].language, language.id);
  assert.strictEqual(require('../syntaxes/tamsel-basic.tmLanguage.json').scopeName, manifest.contributes.grammars[0].scopeName);
  // A workspace must not choose the executable that runs.
  assert.strictEqual(manifest.contributes.configuration.properties['zepbc.path'].scope, 'machine');
});
