// The settings editor without VS Code: its document model over a fake zepbc and over the real
// one, the rows it lays out, and what it registers.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const Module = require('node:module');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync, spawnSync } = require('node:child_process');
const { SettingsModel, viewOf, setArguments } = require('../src/settings_model');

function scratch() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'settings-editor-test-'));
}

// A zepbc that records its calls: `set` refuses the key "bad", `get` and `schema` answer.
function fakeZepbc() {
  const calls = [];
  const run = async (args) => {
    calls.push(args);
    if (args[1] === 'set') {
      const refused = args.slice(4).find((change) => change.startsWith('bad='));
      if (refused) return { code: 2, stdout: '', stderr: 'zepbc settings set: bad: cannot be set: no such thing\n' };
      return { code: 0, stdout: '', stderr: args.some((a) => a.endsWith('=300')) ? 'zepbc settings set: n: 300 became 255, as the dialog corrects it\n' : '' };
    }
    if (args[1] === 'get') return { code: 0, stdout: JSON.stringify({ target: 'birch', values: [] }), stderr: '' };
    return { code: 0, stdout: JSON.stringify({ target: 'birch', settings: [] }), stderr: '' };
  };
  return { calls, run };
}

test('the rows come section by section, and what the file does not hold is disabled', () => {
  const schema = {
    target: 'cedar',
    settings: [
      { key: 'com1.baud_rate', dialogTitle: 'Primary COM Port Properties', group: '', label: 'Baud rate :', kind: 'choice', items: ['115200', '9600'] },
      { key: 'com2.baud_rate', dialogTitle: 'Secondary COM Port Properties', group: '', label: 'Baud rate :', kind: 'choice', items: ['115200', '9600'] },
      { key: 'dbf[1].create_index_file', dialogTitle: 'Create DBF files', group: 'DBF file : #1', label: 'Create Index file(s) (0..5) :', kind: 'number', minimum: 0, maximum: 5 },
    ],
  };
  const values = {
    target: 'cedar',
    values: [
      { key: 'com1.baud_rate', value: '9600', editable: true },
      { key: 'dbf[1].create_index_file', value: 0, editable: false, reason: 'only while dbf[1].record_length is not 0' },
    ],
  };
  const view = viewOf(schema, values);
  assert.deepStrictEqual(view.sections.map((s) => [s.title, s.available]), [
    ['Primary COM Port Properties', true], ['Secondary COM Port Properties', false], ['Create DBF files', true]]);
  const [baud] = view.sections[0].rows;
  assert.strictEqual(baud.value, '9600');
  assert.ok(baud.enabled);
  assert.ok(!view.sections[1].rows[0].enabled);
  assert.match(view.sections[1].rows[0].reason, /not in the settings/);
  assert.strictEqual(view.sections[2].rows[0].reason, 'only while dbf[1].record_length is not 0');
});

test('a symbology check box stands with its Config dialog', () => {
  const grid = (key, label) => ({ key, dialogTitle: 'Barcode Settings', group: 'Barcode & Parameters', label, kind: 'check' });
  const schema = {
    target: 'birch',
    settings: [
      { key: 'barcode.reader_type', dialogTitle: 'Barcode Settings', label: 'Barcode Reader :', kind: 'choice', items: [] },
      grid('barcode.1d.code_39', 'Code 39'),
      { key: 'barcode.1d.code_39.verify_check_digit', dialogTitle: 'Code 39 Parameters', label: 'Verify Check Digit', kind: 'check' },
      grid('barcode.1d.upce_addon_2', 'UPCE Addon 2'),
      { key: 'barcode.1d.scanner.port_1.time_out', dialogTitle: 'Barcode Scanner settings', label: 'Time Out :', kind: 'number' },
    ],
  };
  const view = viewOf(schema, { target: 'birch', values: [] });
  assert.deepStrictEqual(view.sections.map((s) => [s.title, s.rows.map((r) => r.key)]), [
    ['Barcode Settings', ['barcode.reader_type']],
    ['Code 39 Parameters', ['barcode.1d.code_39', 'barcode.1d.code_39.verify_check_digit']],
    ['Barcode Settings: UPCE Addon 2', ['barcode.1d.upce_addon_2']],
    ['Barcode Scanner settings', ['barcode.1d.scanner.port_1.time_out']],
  ]);
});

test('edits are kept only when zepbc takes them, and undo, redo and save follow them', async () => {
  const folder = scratch();
  const file = path.join(folder, 'p.ini');
  fs.writeFileSync(file, Buffer.from([7, 1, 2, 3]));
  const zepbc = fakeZepbc();
  const model = new SettingsModel(file, zepbc.run);
  try {
    assert.deepStrictEqual(await model.edit('a', 'on'), { ok: true, notes: '' });
    assert.deepStrictEqual(await model.edit('bad', '1'), { ok: false, message: 'bad: cannot be set: no such thing' });
    assert.deepStrictEqual(await model.edit('n', 300), { ok: true, notes: 'n: 300 became 255, as the dialog corrects it' });
    assert.deepStrictEqual(model.changes, [{ key: 'a', value: 'on' }, { key: 'n', value: '300' }]);
    model.undo();
    assert.deepStrictEqual(model.changes, [{ key: 'a', value: 'on' }]);
    model.redo();
    assert.strictEqual(model.changes.length, 2);
    // Every edit is tried on the work copy, never on the file.
    assert.ok(zepbc.calls.every((args) => args[3] !== file));
    zepbc.calls.length = 0;
    await model.save();
    assert.deepStrictEqual(zepbc.calls, [setArguments(file, [{ key: 'a', value: 'on' }, { key: 'n', value: '300' }])]);
    assert.deepStrictEqual(model.changes, []);
    const copy = path.join(folder, 'copy.ini');
    await model.edit('a', 'off');
    await model.save(copy);
    assert.deepStrictEqual(fs.readFileSync(copy), Buffer.from([7, 1, 2, 3]));  // the fake writes nothing
    assert.strictEqual(model.changes.length, 1);  // Save As leaves the document's own file dirty
  } finally {
    model.dispose();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

// The real zepbc, when it has been built: what the editor saves is what `settings set` writes.
const zepbcPath = process.env.ZEPBC || path.join(__dirname, '..', '..', '..', 'build', 'bin', 'zepbc');
const haveZepbc = fs.existsSync(zepbcPath);

function realRun(args) {
  const result = spawnSync(zepbcPath, args, { encoding: 'utf8' });
  return Promise.resolve({ code: result.status, stdout: result.stdout, stderr: result.stderr });
}

test('with zepbc: the view shows the edits, and saving writes what settings set writes', { skip: !haveZepbc && 'zepbc is not built' }, async () => {
  const folder = scratch();
  const file = path.join(folder, 'grading.ini');
  const expected = path.join(folder, 'expected.ini');
  execFileSync(zepbcPath, ['settings', 'init', file]);
  fs.copyFileSync(file, expected);
  const model = new SettingsModel(file, realRun);
  try {
    assert.ok((await model.edit('com1.baud_rate', '4')).ok);
    assert.ok((await model.edit('barcode.1d.code_39.verify_check_digit', 'on')).ok);
    const refused = await model.edit('barcode.1d.italy_pharmacode.transmit_check_digit', 'on');
    assert.deepStrictEqual(refused, { ok: false, message: 'barcode.1d.italy_pharmacode.transmit_check_digit: cannot be set: only while barcode.1d.italy_pharmacode is on' });
    const view = await model.view();
    const rows = new Map(view.sections.flatMap((s) => s.rows).map((row) => [row.key, row]));
    assert.strictEqual(rows.get('com1.baud_rate').value, '9600');
    assert.strictEqual(rows.get('barcode.1d.code_39.verify_check_digit').value, true);
    assert.ok(!rows.get('barcode.2d.upc_a').enabled);  // the 2D block with the 1D reader
    assert.ok(!rows.get('rfid.rfid_reading.start_byte').enabled);  // Birch has no RFID reader
    await model.save();
    execFileSync(zepbcPath, ['settings', 'set', expected, 'com1.baud_rate=9600', 'barcode.1d.code_39.verify_check_digit=on']);
    assert.deepStrictEqual(fs.readFileSync(file), fs.readFileSync(expected));
  } finally {
    model.dispose();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

// The settings editor registered against a fake vscode.
function registeredEditor() {
  const registered = { editors: [], commands: [] };
  const fakeVscode = {
    window: { registerCustomEditorProvider: (type, provider, options) => { registered.editors.push({ type, provider, options }); return {}; } },
    commands: { registerCommand: (id) => { registered.commands.push(id); return {}; } },
    EventEmitter: class { constructor() { this.event = () => {}; } fire() {} },
    Uri: { joinPath: (...parts) => parts.join('/'), parse: (text) => text, file: (fsPath) => ({ fsPath }) },
    RelativePattern: class { constructor(base, pattern) { this.base = base; this.pattern = pattern; } },
    workspace: {
      watchers: [],
      createFileSystemWatcher(pattern) {
        const watcher = { pattern, listeners: [], disposed: false,
          onDidChange(listener) { this.listeners.push(listener); }, onDidCreate(listener) { this.listeners.push(listener); },
          dispose() { this.disposed = true; } };
        this.watchers.push(watcher);
        return watcher;
      },
      fs: {
      stored: new Map(),
      writeFile(uri, bytes) { this.stored.set(String(uri), Buffer.from(bytes)); return Promise.resolve(); },
      readFile(uri) { return Promise.resolve(this.stored.get(String(uri))); },
      delete() { return Promise.resolve(); },
    } },
  };
  const load = Module._load;
  Module._load = function (request, ...rest) {
    return request === 'vscode' ? fakeVscode : load.call(this, request, ...rest);
  };
  try {
    delete require.cache[require.resolve('../src/settings_editor')];
    const module = require('../src/settings_editor');
    const context = { subscriptions: [], extensionUri: '/ext' };
    module.registerSettingsEditor(context, { path: () => 'zepbc' });
    return { registered, fakeVscode, context, module };
  } finally {
    Module._load = load;
  }
}

test('registers the custom editor and the Edit Terminal Settings command from the manifest', () => {
  const { registered, context, module: { kViewType, kCommand } } = registeredEditor();
  assert.deepStrictEqual(registered.editors.map((e) => e.type), [kViewType]);
  assert.deepStrictEqual(registered.commands, [kCommand]);
  assert.strictEqual(context.subscriptions.length, 2);
  const manifest = require('../package.json');
  assert.strictEqual(manifest.contributes.customEditors[0].viewType, kViewType);
  const command = manifest.contributes.commands.find((c) => c.command === kCommand);
  assert.strictEqual(`${command.category}: ${command.title}`, 'Tamsel BASIC: Edit Terminal Settings');
  const webview = { cspSource: 'vscode-resource:', asWebviewUri: (uri) => uri };
  const html = registered.editors[0].provider.html(webview, '/ext/media/settings');
  const nonce = /'nonce-([^']+)'/.exec(html)[1];
  assert.ok(html.includes(`<script nonce="${nonce}" src="/ext/media/settings/editor.js">`));
  assert.ok(fs.existsSync(path.join(__dirname, '..', 'media', 'settings', 'editor.js')));
});

test('a hot exit backs up the changes, and the restored document takes them up', async () => {
  const { registered, fakeVscode } = registeredEditor();
  const folder = scratch();
  const file = path.join(folder, 'p.ini');
  fs.writeFileSync(file, Buffer.from([7]));
  const provider = registered.editors[0].provider;
  const document = await provider.openCustomDocument({ fsPath: file }, {});
  document.model.changes.push({ key: 'com1.baud_rate', value: '4' });
  await provider.backupCustomDocument(document, { destination: 'backup://1' });
  const restored = await provider.openCustomDocument({ fsPath: file }, { backupId: 'backup://1' });
  assert.deepStrictEqual(restored.model.changes, [{ key: 'com1.baud_rate', value: '4' }]);
  assert.ok(fakeVscode.workspace.fs.stored.has('backup://1'));
  document.dispose();
  restored.dispose();
  fs.rmSync(folder, { recursive: true, force: true });
});

test('a change another program writes is shown with the changes not saved yet, as Save would write them', async () => {
  const { registered, fakeVscode } = registeredEditor();
  const provider = registered.editors[0].provider;
  const folder = scratch();
  const file = path.join(folder, 'p.ini');
  fs.writeFileSync(file, Buffer.from([1, 2, 3]));
  const document = await provider.openCustomDocument({ fsPath: file }, {});
  const watcher = fakeVscode.workspace.watchers.at(-1);
  assert.strictEqual(watcher.pattern.base.fsPath, folder);
  assert.strictEqual(watcher.pattern.pattern, 'p.ini');
  const shown = [];
  document.refresh = async () => { shown.push(Buffer.from(document.model.saved)); };
  document.model.changes.push({ key: 'com1.baud_rate', value: '4' });
  try {
    // Its own bytes again (the editor's own save): nothing to show anew.
    for (const listener of watcher.listeners) await listener();
    assert.deepStrictEqual(shown, []);
    fs.writeFileSync(file, Buffer.from([1, 2, 4]));
    await watcher.listeners[0]();
    assert.deepStrictEqual(shown, [Buffer.from([1, 2, 4])]);
    assert.deepStrictEqual(document.model.changes, [{ key: 'com1.baud_rate', value: '4' }]);
    // Gone for a moment (a program that replaces it): the last bytes stay shown.
    fs.rmSync(file);
    await watcher.listeners[0]();
    assert.strictEqual(shown.length, 1);
  } finally {
    document.dispose();
    assert.ok(watcher.disposed);
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
