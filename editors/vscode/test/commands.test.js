// The commands against the zepbc this checkout built (ZEPBC= another) and its terminal
// simulator on a pseudo-terminal, with VS Code replaced by a recorder that answers the
// commands' questions.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const childProcess = require('node:child_process');
const { loadWith, kBuiltZepbc } = require('./support/load');
const { createFakeVscode, programDocument, memento, Uri } = require('./support/fake_vscode');
const { parseGccDiagnostics } = require('../src/zepbc_output');

const kSimulator = path.join(path.dirname(kBuiltZepbc), 'zepbc-simulate-terminal');
const kBadProgram = 'A% = 1\r\nFOR I = 1 TO 3\r\nPRINT A% +\r\nIF A% THEN\r\n';
const kGoodProgram = 'A% = 1\r\nPRINT A%\r\n';

function scratch() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'zepbc-vscode-'));
}

function zepbc(args) {
  return childProcess.spawnSync(kBuiltZepbc, args, { encoding: 'latin1' });
}

// The extension's parts on the real zepbc, the program `file` in the active editor.
function setUp({ file, answers = [], settings = {} } = {}) {
  const vscode = createFakeVscode({ settings: { 'zepbc.path': kBuiltZepbc, ...settings }, answers });
  if (file) vscode.window.activeTextEditor = { document: programDocument(file) };
  const fakes = { vscode };
  const { ZepbcHost } = loadWith(fakes, 'zepbc_host.js');
  const context = { subscriptions: [], extensionPath: '/nonexistent/extension' };
  const host = new ZepbcHost(context);
  const state = memento();
  const modules = {
    build: loadWith(fakes, 'build_commands.js'),
    serial: loadWith(fakes, 'serial.js'),
    target: loadWith(fakes, 'target.js'),
    starters: loadWith(fakes, 'starters.js'),
    simulator: loadWith(fakes, 'simulator.js'),
  };
  const server = { isRunning: () => false };
  const build = new modules.build.BuildCommands(host, server, vscode.languages.createDiagnosticCollection('zepbc'));
  return {
    vscode,
    host,
    state,
    build,
    serial: new modules.serial.SerialCommands(host, state),
    target: new modules.target.TargetStatus(host),
    starters: new modules.starters.Starters(host),
    simulator: new modules.simulator.Simulator(host, build),
    kAskDownload: modules.build.kAskDownload,
  };
}

test('Check Syntax: the Problems equal zepbc check --diagnostics=gcc, and the outcome is told', async () => {
  const folder = scratch();
  const bad = path.join(folder, 'bad.bas');
  fs.writeFileSync(bad, kBadProgram, 'latin1');
  const { vscode, build } = setUp({ file: bad });
  const result = await build.check();
  assert.strictEqual(result.code, 1);
  const expected = parseGccDiagnostics(zepbc(['check', '--diagnostics=gcc', bad]).stderr);
  assert.ok(expected.length >= 2, 'the program has errors on several lines');
  const shown = vscode.record.diagnostics.get(bad);
  assert.deepStrictEqual(shown.map((d) => [d.range.startLine + 1, d.message, d.source]),
    expected.map((e) => [e.line, e.message, 'zepbc']));
  assert.deepStrictEqual(vscode.record.messages.map((m) => [m.severity, m.text]),
    [['error', `bad.bas: ${expected.length} errors; see the Problems panel.`]]);

  // Fixed and checked again: no problems, and the report's first line.
  fs.writeFileSync(bad, kGoodProgram, 'latin1');
  vscode.record.messages.length = 0;
  assert.strictEqual((await build.check()).code, 0);
  assert.deepStrictEqual(vscode.record.diagnostics.get(bad), []);
  assert.deepStrictEqual(vscode.record.messages.map((m) => m.text), ['No error found.']);
  fs.rmSync(folder, { recursive: true });
});

test('Compile: saves first, writes the command line\'s bytes beside the program and offers the download', async () => {
  const folder = scratch();
  const file = path.join(folder, 'prog.bas');
  fs.writeFileSync(file, kGoodProgram, 'latin1');
  const { vscode, build, kAskDownload } = setUp({ file, answers: ['No'] });
  vscode.window.activeTextEditor.document.isDirty = true;
  assert.strictEqual((await build.compile()).code, 0);
  assert.strictEqual(vscode.window.activeTextEditor.document.isDirty, false);
  const reference = path.join(folder, 'reference.zep');
  assert.strictEqual(zepbc(['compile', '-o', reference, file]).status, 0);
  assert.deepStrictEqual(fs.readFileSync(path.join(folder, 'prog.zep')), fs.readFileSync(reference));
  assert.deepStrictEqual(vscode.record.messages, [{ severity: 'information', text: kAskDownload, actions: ['Yes', 'No'] }]);
  assert.deepStrictEqual(vscode.record.executed, []);
  fs.rmSync(folder, { recursive: true });
});

test('the target in the status bar, and Select Target Terminal changes NAME.ini through zepbc', async () => {
  const folder = scratch();
  const file = path.join(folder, 'prog.bas');
  const settingsFile = path.join(folder, 'prog.ini');
  fs.writeFileSync(file, kGoodProgram, 'latin1');
  const pick = (label) => (items) => items.find((item) => item.label === label);
  const { vscode, target } = setUp({ file, answers: [pick('Cedar'), pick('Alder')] });
  await target.update();
  assert.strictEqual(target.item.text, '$(device-mobile) Birch');
  assert.match(target.item.tooltip, /from the default/);

  // No settings file yet: it gets the model's defaults.
  assert.strictEqual(await target.select(), 'cedar');
  assert.strictEqual(zepbc(['settings', 'get', settingsFile, 'target']).stdout, 'target=Cedar\n');
  assert.strictEqual(target.item.text, '$(device-mobile) Cedar');
  assert.match(target.item.tooltip, /from prog\.ini/);

  // An existing one keeps its other settings, as the IDE's Target dialog does.
  assert.strictEqual(zepbc(['settings', 'set', settingsFile, 'com1.baud_rate=9600']).status, 0);
  assert.strictEqual(await target.select(), 'alder');
  assert.strictEqual(zepbc(['settings', 'get', settingsFile, 'target', 'com1.baud_rate']).stdout,
    'target=Alder\ncom1.baud_rate=9600\n');
  assert.strictEqual(target.item.text, '$(device-mobile) Alder');
  assert.deepStrictEqual(vscode.record.settingsUpdates, []);
  assert.deepStrictEqual(vscode.record.messages, []);
  // The first pick, without a settings file, offered the models only; later ones lead on to
  // the settings editor as well.
  assert.deepStrictEqual(vscode.record.quickPicks.map((shown) => shown.items.length), [3, 4]);
  assert.deepStrictEqual(vscode.record.quickPicks[1].items[3].description, 'prog.ini');
  fs.rmSync(folder, { recursive: true });
});

test('Select Target Terminal leads on to Edit Terminal Settings for a program with a settings file', async () => {
  const folder = scratch();
  const file = path.join(folder, 'prog.bas');
  fs.writeFileSync(file, kGoodProgram, 'latin1');
  assert.strictEqual(zepbc(['settings', 'init', path.join(folder, 'prog.ini')]).status, 0);
  const { vscode, target } = setUp({ file, answers: [(items) => items.find((item) => !item.target)] });
  const before = fs.readFileSync(path.join(folder, 'prog.ini'));
  assert.strictEqual(await target.select(), undefined);
  assert.deepStrictEqual(vscode.record.executed.map(({ id, args }) => [id, args[0].fsPath]), [['zepbc.editSettings', file]]);
  assert.deepStrictEqual(fs.readFileSync(path.join(folder, 'prog.ini')), before);
  fs.rmSync(folder, { recursive: true });
});

test('Select Target Terminal without a saved program sets zepbc.target; no program hides the item', async () => {
  const { vscode, target } = setUp({ answers: [(items) => items.find((item) => item.label === 'Alder')] });
  vscode.window.activeTextEditor = { document: { ...programDocument('/untitled-1'), isUntitled: true } };
  assert.strictEqual(await target.select(), 'alder');
  assert.deepStrictEqual(vscode.record.settingsUpdates, [{ key: 'zepbc.target', value: 'alder' }]);
  assert.strictEqual(target.item.text, '$(device-mobile) Alder');
  vscode.window.activeTextEditor = undefined;
  await target.update();
  assert.ok(!target.item.visible);
});

test('New Program from Template... writes the program and its settings; Open Example... opens a copy', async () => {
  const folder = scratch();
  const file = path.join(folder, 'stock.bas');
  const { vscode, starters } = setUp({ answers: [
    (items) => items.find((item) => item.label === 'dbf-lookup'),
    (items) => items.find((item) => item.label === 'Cedar'),
    Uri.file(file),
    (items) => items.find((item) => item.description === 'counting_loops.bas'),
  ] });
  await starters.newFromTemplate();
  assert.deepStrictEqual(vscode.record.quickPicks[0].items.map((item) => item.label),
    ['minimal', 'data-entry', 'scan-transactions', 'dbf-lookup']);
  assert.strictEqual(zepbc(['settings', 'get', path.join(folder, 'stock.ini'), 'target']).stdout, 'target=Cedar\n');
  assert.strictEqual(zepbc(['compile', file]).status, 0);
  assert.strictEqual(vscode.record.opened[0].fsPath, file);

  // The examples of the source tree this zepbc was built from.
  await starters.openExample();
  const example = path.join(kBuiltZepbc, '..', '..', '..', 'examples', 'counting_loops.bas');
  const picked = vscode.record.quickPicks[2].items.find((item) => item.description === 'counting_loops.bas');
  assert.strictEqual(picked.label, 'Counting loops: FOR with and without STEP, WHILE with EXIT.');
  const opened = vscode.record.opened[1];
  assert.strictEqual(opened.isUntitled, true);
  assert.strictEqual(opened.language, 'tamsel-basic');
  assert.strictEqual(opened.content, fs.readFileSync(example, 'latin1'));
  fs.rmSync(folder, { recursive: true });
});

// A simulated terminal on a pseudo-terminal; `device` once it has said where it is.
function startTerminal(folder, options = []) {
  const received = path.join(folder, 'received.zep');
  const child = childProcess.spawn(kSimulator, ['--seconds', '60', '--received', received, ...options]);
  let output = '';
  const device = new Promise((resolve, reject) => {
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const match = /Terminal on (\S+)/.exec(output);
      if (match) resolve(match[1]);
    });
    child.on('error', reject);
  });
  const stop = () => new Promise((resolve) => {
    child.on('close', () => resolve({ output, received: fs.existsSync(received) ? fs.readFileSync(received) : undefined }));
    child.kill('SIGINT');
  });
  return { device, stop };
}

// The answers of Download to Terminal...: a device typed in, then the line settings as they are.
function typedDevice(device) {
  return [(items) => items.filter((item) => item.label === 'Another device...'), device, (items) => items[0]];
}

test('Download to Terminal...: the simulated terminal gets the compiled program\'s bytes; a monitor on the port steps aside', async () => {
  const folder = scratch();
  const file = path.join(folder, 'prog.bas');
  fs.writeFileSync(file, kGoodProgram, 'latin1');
  const terminal = startTerminal(folder);
  const device = await terminal.device;
  const { vscode, serial, state } = setUp({ file, answers: typedDevice(device) });
  const monitor = serial.startMonitor(device).terminal;
  assert.deepStrictEqual(monitor.options.shellArgs, ['monitor', '--port', device, '--baud', '115200', '--data-bits', '8',
    '--parity', 'none', '--flow', 'none', '--eol', 'cr']);
  vscode.events.closeTerminal((closed) => serial.terminalClosed(closed));

  const result = await serial.download();
  const { received } = await terminal.stop();
  assert.strictEqual(result.code, 0, result.stderr);
  assert.deepStrictEqual(vscode.record.messages.map((m) => m.text), ['Download completely!']);
  assert.strictEqual(zepbc(['compile', '-o', path.join(folder, 'expected.zep'), file]).status, 0);
  assert.deepStrictEqual(received, fs.readFileSync(path.join(folder, 'expected.zep')));
  assert.deepStrictEqual(state.get('zepbc.download.ports'), [device]);
  // The monitor was closed for the download and opened again after it.
  assert.ok(monitor.disposed);
  const reopened = vscode.record.terminals[vscode.record.terminals.length - 1];
  assert.notStrictEqual(reopened, monitor);
  assert.deepStrictEqual(reopened.options.shellArgs, monitor.options.shellArgs);
  fs.rmSync(folder, { recursive: true });
});

test('Download to Terminal... to two terminals at once: the outcome per port', async () => {
  const folder = scratch();
  const file = path.join(folder, 'prog.bas');
  fs.writeFileSync(file, kGoodProgram, 'latin1');
  const good = startTerminal(fs.mkdtempSync(path.join(folder, 'good-')));
  const refusing = startTerminal(fs.mkdtempSync(path.join(folder, 'refusing-')), ['--nak-frame', '1']);
  const [goodDevice, refusingDevice] = [await good.device, await refusing.device];
  // The first device was typed for an earlier download; the second is typed now.
  const { vscode, serial, state } = setUp({ file, answers: [
    (items) => items.filter((item) => item.label === goodDevice || item.label === 'Another device...'),
    refusingDevice, (items) => items[0]] });
  await state.update('zepbc.download.ports', [goodDevice]);
  const result = await serial.download();
  await Promise.all([good.stop(), refusing.stop()]);
  assert.strictEqual(result.code, 1, result.stderr);
  const [message] = vscode.record.messages;
  assert.strictEqual(message.severity, 'error');
  assert.ok(message.text.startsWith(`1 of 2 terminals received the program. ${refusingDevice}: failed (`), message.text);
  assert.ok(!message.text.includes(`${goodDevice}:`), message.text);
  assert.deepStrictEqual(state.get('zepbc.download.ports'), [goodDevice, refusingDevice]);
  fs.rmSync(folder, { recursive: true });
});

// Cancel closes zepbc's stdin, as on Windows, where no signal can reach it cleanly: no signal is
// sent, and zepbc ends by itself well before the last-resort kill.
test('Download to Terminal...: Cancel stops zepbc cleanly through its stdin while the terminal does not answer', async () => {
  const folder = scratch();
  const file = path.join(folder, 'prog.bas');
  fs.writeFileSync(file, kGoodProgram, 'latin1');
  const terminal = startTerminal(folder, ['--silent']);
  const device = await terminal.device;
  const { vscode, serial } = setUp({ file, answers: typedDevice(device) });
  const signalled = [];
  const kill = childProcess.ChildProcess.prototype.kill;
  childProcess.ChildProcess.prototype.kill = function recordKill(signal) {
    if (this.spawnargs.includes('download')) signalled.push(signal);
    return kill.call(this, signal);
  };
  let result;
  let cancelled;
  try {
    const download = serial.download();
    // Cancel once zepbc has started waiting for the handshake.
    while (!vscode.record.progress.length) await new Promise((resolve) => setTimeout(resolve, 20));
    await new Promise((resolve) => setTimeout(resolve, 500));
    cancelled = Date.now();
    vscode.record.progress[0].token.cancel.fire();
    result = await download;
  } finally {
    childProcess.ChildProcess.prototype.kill = kill;
  }
  const took = Date.now() - cancelled;
  const { output } = await terminal.stop();
  assert.strictEqual(result.code, 130, result.stderr);
  assert.strictEqual(result.signal, null);
  assert.deepStrictEqual(signalled, []);
  assert.ok(took < 4000, `ended ${took} ms after Cancel`);
  assert.match(result.stderr, /Download cancelled\./);
  assert.ok(vscode.record.log.some((line) => line.includes(' download --stop-on-input-end --port ')), vscode.record.log.join(''));
  assert.match(output, /handshake requests: [1-9]/);
  assert.deepStrictEqual(vscode.record.messages.map((m) => [m.severity, m.text]), [['error', 'Download cancelled.']]);
  fs.rmSync(folder, { recursive: true });
});

test('Run in Simulator and Debug in Simulator run zepbc on the saved program', async () => {
  const folder = scratch();
  const file = path.join(folder, 'ask.bas');
  fs.writeFileSync(file, 'INPUT N%\r\nPRINT N% * 2\r\n', 'latin1');
  const { vscode, simulator } = setUp({ file });
  const terminal = await simulator.run();
  assert.strictEqual(terminal.options.shellPath, kBuiltZepbc);
  // What the terminal tab runs answers the program's INPUT (here from a pipe rather than typed).
  const ran = childProcess.spawnSync(terminal.options.shellPath, terminal.options.shellArgs,
    { cwd: terminal.options.cwd, input: '21\n', encoding: 'latin1' });
  assert.strictEqual(ran.status, 0, ran.stderr);
  assert.match(ran.stdout, /42/);

  assert.strictEqual(await simulator.debug(), true);
  assert.deepStrictEqual(vscode.record.debugStarts, [{ type: 'zepbc', request: 'launch', name: 'Debug in Simulator',
    program: file }]);
  const adapter = simulator.createDebugAdapterDescriptor();
  assert.deepStrictEqual([adapter.command, adapter.args], [kBuiltZepbc, ['debug']]);
  // F5 without a launch configuration debugs the active program.
  assert.deepStrictEqual(simulator.resolveDebugConfiguration(undefined, {}),
    { type: 'zepbc', request: 'launch', name: 'Debug in Simulator', program: '${file}' });
  fs.rmSync(folder, { recursive: true });
});

test('Run in Simulator of a program that does not compile shows its errors, not a terminal that fails', async () => {
  const folder = scratch();
  const bad = path.join(folder, 'bad.bas');
  fs.writeFileSync(bad, kBadProgram, 'latin1');
  const { vscode, simulator } = setUp({ file: bad });
  assert.strictEqual(await simulator.run(), undefined);
  assert.deepStrictEqual(vscode.record.terminals, []);
  const expected = parseGccDiagnostics(zepbc(['check', '--diagnostics=gcc', bad]).stderr);
  assert.deepStrictEqual(vscode.record.diagnostics.get(bad).map((d) => [d.range.startLine + 1, d.message]),
    expected.map((e) => [e.line, e.message]));
  assert.deepStrictEqual(vscode.record.messages.map((m) => [m.severity, m.text]),
    [['error', `bad.bas: ${expected.length} errors; see the Problems panel.`]]);
  fs.rmSync(folder, { recursive: true });
});
