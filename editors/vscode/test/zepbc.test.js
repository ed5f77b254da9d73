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

test('run: output and status, a missing executable, and a cancel that lets the process end itself', async () => {
  const done = await tool.run(process.execPath, ['-e', 'process.stdout.write("out"); process.stderr.write("err"); process.exit(3)']);
  assert.deepStrictEqual([done.code, done.stdout, done.stderr, done.error], [3, 'out', 'err', undefined]);

  const missing = await tool.run(path.join(os.tmpdir(), 'no-such-zepbc'), ['--version']);
  assert.strictEqual(missing.error.code, 'ENOENT');

  // As zepbc download does on Ctrl+C: clean up, say so, exit 130.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zepbc-run-'));
  const script = path.join(folder, 'stoppable.js');
  fs.writeFileSync(script, 'process.on("SIGINT", () => { process.stderr.write("Download cancelled.\\n"); process.exit(130); });' +
    'process.stderr.write("ready\\n"); setInterval(() => {}, 1000);');
  let stop;
  const stopped = tool.run(process.execPath, [script], {
    cancel: (give) => { stop = give; },
    onStderr: (text) => { if (text.includes('ready')) stop(); },
  });
  const result = await stopped;
  fs.rmSync(folder, { recursive: true });
  assert.strictEqual(result.code, 130);
  assert.match(result.stderr, /Download cancelled\./);
});
