// Which zepbc runs on Linux and on Windows, where its examples are, and running it.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const tool = require('../src/zepbc');

test('the executable: zepbc.path, else the packed one, else the PATH\'s, with .exe on Windows', () => {
  const cases = [
    // configured, platform, packed executable exists, expected
    ['/opt/zepbc/bin/zepbc', 'linux', true, '/opt/zepbc/bin/zepbc'],
    ['', 'linux', true, '/ext/bin/zepbc'],
    ['', 'linux', false, 'zepbc'],
    ['', 'win32', true, 'C:\\ext\\bin\\zepbc.exe'],
    ['', 'win32', false, 'zepbc.exe'],
    ['D:\\tools\\zepbc.exe', 'win32', true, 'D:\\tools\\zepbc.exe'],
  ];
  for (const [configured, platform, packed, expected] of cases) {
    const extension = platform === 'win32' ? 'C:\\ext' : '/ext';
    const looked = [];
    const exists = (file) => {
      looked.push(file);
      return packed;
    };
    assert.strictEqual(tool.resolveExecutable(configured, extension, platform, exists), expected, `${configured} ${platform}`);
    if (!configured) assert.deepStrictEqual(looked, [platform === 'win32' ? 'C:\\ext\\bin\\zepbc.exe' : '/ext/bin/zepbc']);
  }
});

test('examples: beside the extension, then the installation\'s share folder, then a build\'s source tree', () => {
  assert.deepStrictEqual(tool.dataFolderCandidates('examples', '/ext', '/usr/bin/zepbc', 'linux'),
    ['/ext/examples', '/usr/share/zepbc/examples', '/examples']);
  assert.deepStrictEqual(tool.dataFolderCandidates('templates', 'C:\\ext', 'C:\\Program Files\\zepbc\\bin\\zepbc.exe', 'win32'),
    ['C:\\ext\\templates', 'C:\\Program Files\\zepbc\\share\\zepbc\\templates', 'C:\\Program Files\\templates']);
  // zepbc from PATH: only the extension's own folder is known.
  assert.deepStrictEqual(tool.dataFolderCandidates('examples', '/ext', 'zepbc', 'linux'), ['/ext/examples']);
  const found = tool.findDataFolder('examples', '/ext', '/usr/bin/zepbc', (folder) => folder === '/usr/share/zepbc/examples');
  assert.strictEqual(found, '/usr/share/zepbc/examples');
});

test('run: output and status, a missing executable, and a cancel that closes stdin and lets the process end itself', async () => {
  const done = await tool.run(process.execPath, ['-e', 'process.stdout.write("out"); process.stderr.write("err"); process.exit(3)']);
  assert.deepStrictEqual([done.code, done.stdout, done.stderr, done.error], [3, 'out', 'err', undefined]);

  const missing = await tool.run(path.join(os.tmpdir(), 'no-such-zepbc'), ['--version']);
  assert.strictEqual(missing.error.code, 'ENOENT');

  // As zepbc download --stop-on-input-end does when its stdin ends: clean up, say so, exit
  // 130. A signal would end the script with a signal and no message, so only the end of its
  // input can give this result; a second Cancel changes nothing.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zepbc-run-'));
  const script = path.join(folder, 'stoppable.js');
  fs.writeFileSync(script, 'process.stdin.on("end", () => { process.stderr.write("Download cancelled.\\n"); process.exit(130); });' +
    'process.stdin.resume(); process.stderr.write("ready\\n"); setInterval(() => {}, 1000);');
  let stop;
  const started = Date.now();
  const result = await tool.run(process.execPath, [script], {
    cancel: (give) => { stop = give; },
    onStderr: (text) => { if (text.includes('ready')) { stop(); stop(); } },
    killAfterMs: 60000,
  });
  assert.deepStrictEqual([result.code, result.signal], [130, null]);
  assert.match(result.stderr, /Download cancelled\./);
  assert.ok(Date.now() - started < 30000, 'ended by itself, not by the last-resort kill');

  // One that does not end when its input does is killed once the bounded wait is over.
  const stubborn = path.join(folder, 'stubborn.js');
  fs.writeFileSync(stubborn, 'process.stdin.on("end", () => process.stderr.write("ignored\\n"));' +
    'process.stdin.resume(); process.stderr.write("ready\\n"); setInterval(() => {}, 1000);');
  let stopStubborn;
  const killed = await tool.run(process.execPath, [stubborn], {
    cancel: (give) => { stopStubborn = give; },
    onStderr: (text) => { if (text.includes('ready')) stopStubborn(); },
    killAfterMs: 300,
  });
  fs.rmSync(folder, { recursive: true });
  assert.match(killed.stderr, /ignored/);
  assert.strictEqual(killed.code, null);
  assert.strictEqual(killed.signal, 'SIGTERM');
});
