// The download's arguments from the line settings, and the outcome told from what zepbc said.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const lines = require('../src/line_settings');
const { loadWith } = require('./support/load');
const { createFakeVscode } = require('./support/fake_vscode');

const { downloadOutcome } = loadWith({ vscode: createFakeVscode() }, 'serial.js');
const { taskArguments } = loadWith({ vscode: createFakeVscode() }, 'tasks.js');

test('line settings: defaults, stored values zepbc does not take, and the arguments', () => {
  assert.deepStrictEqual(lines.kDefaultLineSettings, { baud: '115200', dataBits: '8', parity: 'none', flow: 'none', ir: false });
  assert.deepStrictEqual(lines.normalizeLineSettings({ baud: '9600', parity: 'mark', flow: 'xon-xoff', ir: 'yes' }),
    { baud: '9600', dataBits: '8', parity: 'none', flow: 'xon-xoff', ir: false });
  assert.deepStrictEqual(lines.normalizeLineSettings(undefined), lines.kDefaultLineSettings);

  const settings = { baud: '9600', dataBits: '7', parity: 'even', flow: 'hardware', ir: false };
  assert.deepStrictEqual(lines.downloadArguments(['/dev/ttyUSB0', 'COM3'], settings, '-odd.bas'), ['download',
    '--port', '/dev/ttyUSB0', '--port', 'COM3', '--baud', '9600', '--data-bits', '7', '--parity', 'even',
    '--flow', 'hardware', '--', '-odd.bas']);
  // The transceiver fixes the frame; only the rate is chosen.
  assert.deepStrictEqual(lines.downloadArguments(['COM1'], { ...settings, ir: true }, 'P.ZEP'),
    ['download', '--port', 'COM1', '--ir', '--baud', '9600', '--', 'P.ZEP']);
  // The extension's own download stops when its stdin is closed (Cancel).
  assert.deepStrictEqual(lines.downloadArguments(['COM1'], { ...settings, ir: true }, 'P.ZEP', { stopOnInputEnd: true }),
    ['download', '--stop-on-input-end', '--port', 'COM1', '--ir', '--baud', '9600', '--', 'P.ZEP']);
  assert.deepStrictEqual(lines.monitorArguments('COM7', settings),
    ['monitor', '--port', 'COM7', '--baud', '9600', '--data-bits', '7', '--parity', 'even', '--flow', 'hardware']);
  assert.strictEqual(lines.describeLineSettings({ ...settings, ir: true }),
    '9600 baud, 7 data bits, parity Even, flow control Hardware, via serial IR transceiver');
});

test('the outcome of a download, per port', () => {
  const table = 'PORT          RESULT     SUCCEEDED  FAILED\n/dev/ttyUSB0  succeeded  1          0\n' +
    '/dev/ttyUSB1  failed     0          1\n';
  const stderr = '/dev/ttyUSB1: Error: Error on downloading! Please reset your terminal and try again!\n';
  const cases = [
    { name: 'two ports, one failed', devices: ['/dev/ttyUSB0', '/dev/ttyUSB1'], result: { code: 1, stdout: table, stderr },
      ok: false,
      summary: '1 of 2 terminals received the program. /dev/ttyUSB1: failed (Error: Error on downloading! Please reset ' +
        'your terminal and try again!)',
      details: ['/dev/ttyUSB0: succeeded', '/dev/ttyUSB1: failed (Error: Error on downloading! Please reset your ' +
        'terminal and try again!)'] },
    { name: 'one port', devices: ['COM3'], result: { code: 0, stdout: '', stderr: 'Download completely!\n' }, ok: true,
      summary: 'Download completely!', details: ['COM3: succeeded'] },
    { name: 'one port failed', devices: ['COM3'],
      result: { code: 1, stdout: '', stderr: "Can't open the COM port!\nPermission denied\n" }, ok: false,
      summary: 'Permission denied', details: ['COM3: Permission denied'] },
    { name: 'cancelled', devices: ['/dev/pts/3'], result: { code: 130, stdout: '', stderr: 'Download cancelled.\n' },
      ok: false, summary: 'Download cancelled.', details: [] },
  ];
  for (const c of cases) {
    assert.deepStrictEqual(downloadOutcome(c.devices, c.result), { ok: c.ok, summary: c.summary, details: c.details }, c.name);
  }
});

test('task arguments: gcc diagnostics for check and compile, the remembered ports for download', () => {
  assert.deepStrictEqual(taskArguments({ command: 'check' }, {}), ['check', '--diagnostics=gcc', '--', '${file}']);
  assert.deepStrictEqual(taskArguments({ command: 'compile', file: 'src/main.bas' }, {}),
    ['compile', '--diagnostics=gcc', '--', 'src/main.bas']);
  assert.deepStrictEqual(taskArguments({ command: 'download' }, { ports: ['COM4'], lineSettings: { baud: '19200' } }),
    ['download', '--port', 'COM4', '--baud', '19200', '--data-bits', '8', '--parity', 'none', '--flow', 'none', '--',
      '${file}']);
  assert.deepStrictEqual(taskArguments({ command: 'download', ports: ['/dev/ttyUSB0'] }, { ports: ['COM4'] }).slice(0, 3),
    ['download', '--port', '/dev/ttyUSB0']);
});
