// Reading what zepbc prints, as Linux and Windows builds print it.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const output = require('../src/zepbc_output');

test('gcc diagnostics: POSIX and Windows paths, other lines ignored', () => {
  const text = [
    'prog.bas:7: error: Not a numeric expression.',
    'C:\\Users\\ana\\My Programs\\prog.bas:3: error: missing NEXT for the FOR on this line',
    '/home/ana/a:b/prog.bas:12: error: Label does not exist.',
    'Line    5 : Syntax error.',
    '',
  ].join('\r\n');
  assert.deepStrictEqual(output.parseGccDiagnostics(text), [
    { file: 'prog.bas', line: 7, severity: 'error', message: 'Not a numeric expression.' },
    { file: 'C:\\Users\\ana\\My Programs\\prog.bas', line: 3, severity: 'error',
      message: 'missing NEXT for the FOR on this line' },
    { file: '/home/ana/a:b/prog.bas', line: 12, severity: 'error', message: 'Label does not exist.' },
  ]);
});

test('ports: devices with and without descriptions, COM names', () => {
  const posix = '/dev/ttyUSB0  FTDI FT232R USB UART (A50285BI)\n/dev/ttyS0\n';
  assert.deepStrictEqual(output.parsePorts(posix), [
    { device: '/dev/ttyUSB0', description: 'FTDI FT232R USB UART (A50285BI)' },
    { device: '/dev/ttyS0', description: '' },
  ]);
  const windows = 'COM3   USB Serial Device (COM3)\r\nCOM10  Prolific USB-to-Serial Comm Port\r\n\r\n';
  assert.deepStrictEqual(output.parsePorts(windows), [
    { device: 'COM3', description: 'USB Serial Device (COM3)' },
    { device: 'COM10', description: 'Prolific USB-to-Serial Comm Port' },
  ]);
  assert.deepStrictEqual(output.parsePorts(''), []);
});

test('templates as zepbc new --list prints them', () => {
  const text = '  minimal            a screen that says READY and waits for a key\n' +
    '  dbf-lookup         a scanned or typed code is looked up in an indexed DBF file\n';
  assert.deepStrictEqual(output.parseTemplates(text).map((row) => row.name), ['minimal', 'dbf-lookup']);
  assert.strictEqual(output.parseTemplates(text)[1].description, 'a scanned or typed code is looked up in an indexed DBF file');
});

test('the download table and each port\'s messages', () => {
  const stdout = 'PORT          RESULT     SUCCEEDED  FAILED\n/dev/ttyUSB0  succeeded  1          0\n' +
    'COM4          failed     0          1\n';
  assert.deepStrictEqual(output.parseDownloadTable(stdout), [
    { port: '/dev/ttyUSB0', result: 'succeeded', succeeded: 1, failed: 0 },
    { port: 'COM4', result: 'failed', succeeded: 0, failed: 1 },
  ]);
  assert.deepStrictEqual(output.parseDownloadTable('Download completely!\n'), []);
  const stderr = 'COM4: Handshake...\nCOM4: Error: Error on downloading! Please reset your terminal and try again!\n' +
    'COM40: Download completely!\n';
  assert.deepStrictEqual(output.messagesOfPort(stderr, 'COM4'),
    ['Handshake...', 'Error: Error on downloading! Please reset your terminal and try again!']);
});

test('the target a settings file names', () => {
  assert.strictEqual(output.parseTargetName('target=Cedar\n'), 'cedar');
  assert.strictEqual(output.parseTargetName('target=Birch\r\n'), 'birch');
  assert.strictEqual(output.parseTargetName('target=\n'), undefined);
  assert.strictEqual(output.parseTargetName(''), undefined);
});
