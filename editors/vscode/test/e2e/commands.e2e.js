// The extension's commands in a real VS Code, each run from the Command Palette as a user runs
// it: Select Target Terminal and the status bar, Compile, Download to Terminal... to the
// terminal simulator on a pseudo-terminal, Open Serial Monitor, Run in Simulator, and a zepbc
// that cannot be started. Screenshots of every step are saved.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { startVsCode, runZepbc, waitFor, environment } = require('./harness.js');

const kProgram = 'CLS\r\nPRINT "READY"\r\nA% = 1\r\nPRINT A% + 1\r\n';
const kAsking = 'INPUT N%\r\nPRINT "TWICE "; N% * 2\r\n';

// A quick pick's rows, as their labels.
async function waitForQuickPick(page) {
  await page.waitForSelector('.quick-input-widget:not([style*="display: none"]) .quick-input-list', { timeout: 30_000 });
}

// Ticks the rows whose label starts with `label` in a quick pick of several choices, then OK.
async function pickMany(vscode, labels) {
  await waitForQuickPick(vscode.page);
  for (const label of labels) {
    await waitFor(`the row ${label}`, () => vscode.page.evaluate((wanted) => {
      const row = [...document.querySelectorAll('.quick-input-list .monaco-list-row')]
        .find((candidate) => (candidate.getAttribute('aria-label') || '').startsWith(wanted));
      const box = row && row.querySelector('input[type=checkbox], .quick-input-list-checkbox, .monaco-custom-toggle');
      if (!box) return false;
      box.click();
      return true;
    }, label));
  }
  await vscode.press('Enter');
}

// Types into the open quick pick or input box and accepts.
async function answer(vscode, text) {
  const input = await vscode.page.waitForSelector('.quick-input-widget:not([style*="display: none"]) input', { timeout: 30_000 });
  await input.type(text);
  await new Promise((resolve) => setTimeout(resolve, 300));
  await vscode.press('Enter');
}

// Gives the keyboard to the active editor (a click in its text, which changes nothing).
async function focusEditor(vscode) {
  const lines = await vscode.page.waitForSelector('.part.editor .monaco-editor .view-lines', { timeout: 30_000 });
  await lines.click();
}

// Opens a workspace file with a click on its row in the Explorer.
async function openFromExplorer(vscode, name) {
  await waitFor(`the Explorer row ${name}`, () => vscode.page.evaluate((wanted) => {
    const row = [...document.querySelectorAll('.explorer-folders-view .monaco-list-row')]
      .find((candidate) => (candidate.getAttribute('aria-label') || '').startsWith(wanted));
    if (row) row.click();
    return Boolean(row);
  }, name));
  await vscode.waitForActiveTab(name);
}

async function clickNotificationButton(vscode, text) {
  await waitFor(`the notification button ${text}`, () => vscode.page.evaluate((wanted) => {
    const button = [...document.querySelectorAll('.notifications-toasts .monaco-button')]
      .find((candidate) => candidate.textContent.trim() === wanted);
    if (button) button.click();
    return Boolean(button);
  }, text));
}

// zepbc's terminal simulator on a pseudo-terminal; what it received comes back from stop().
function startTerminalSimulator(folder) {
  const received = path.join(folder, 'received.zep');
  const child = spawn(path.join(path.dirname(environment.zepbc), 'zepbc-simulate-terminal'),
    ['--seconds', '120', '--received', received]);
  return startPeer(child, /Terminal on (\S+)/, () => (fs.existsSync(received) ? fs.readFileSync(received) : undefined));
}

// A serial device that sends a reading every half second and keeps what it receives.
function startSendingDevice(folder) {
  const log = path.join(folder, 'device.log');
  const script = [
    'import os, pty, select, sys, time',
    'master, slave = pty.openpty()',
    'print("Device on " + os.ttyname(slave), flush=True)',
    'log = open(sys.argv[1], "wb")',
    'end = time.time() + 120',
    'due = 0',
    'while time.time() < end:',
    '    if time.time() >= due:',
    '        os.write(master, b"WEIGHT 12.5 KG\\r\\n")',
    '        due = time.time() + 0.5',
    '    if select.select([master], [], [], 0.1)[0]:',
    '        try:',
    '            log.write(os.read(master, 1024)); log.flush()',
    '        except OSError:',
    '            pass',
  ].join('\n');
  const child = spawn('python3', ['-c', script, log]);
  return startPeer(child, /Device on (\S+)/, () => (fs.existsSync(log) ? fs.readFileSync(log, 'latin1') : ''));
}

function startPeer(child, announcement, result) {
  let output = '';
  const device = new Promise((resolve, reject) => {
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const match = announcement.exec(output);
      if (match) resolve(match[1]);
    });
    child.on('error', reject);
  });
  const stop = () => new Promise((resolve) => {
    if (child.exitCode !== null) {
      resolve(result());
      return;
    }
    child.on('close', () => resolve(result()));
    child.kill('SIGINT');
  });
  return { device, stop };
}

test('the commands from the palette', async (t) => {
  const vscode = await startVsCode({ name: 'commands', workspace: { 'prog.bas': kProgram, 'ask.bas': kAsking } });
  t.after(() => vscode.close());
  const program = path.join(vscode.workspace, 'prog.bas');
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zepbc-e2e-peers-'));
  t.after(() => fs.rmSync(scratch, { recursive: true, force: true }));
  await vscode.openFile('prog.bas');

  await t.test('the status bar shows the target; Select Target Terminal writes it to the settings file', async () => {
    await waitFor('the target in the status bar', async () => (await vscode.statusBarTexts()).some((text) => /Birch/.test(text)));
    await vscode.runCommand('Tamsel BASIC: Select Target Terminal');
    await answer(vscode, 'Cedar');
    await waitFor('Cedar in the status bar', async () => (await vscode.statusBarTexts()).some((text) => /Cedar/.test(text)));
    await vscode.screenshot('target-cedar');
    assert.strictEqual(runZepbc(['settings', 'get', path.join(vscode.workspace, 'prog.ini'), 'target']).stdout, 'target=Cedar\n');
  });

  await t.test('Check Syntax shows the report and says the program has no error', async () => {
    await vscode.runCommand('Tamsel BASIC: Check Syntax');
    await vscode.waitForNotification(/^No error found\./);
    await vscode.screenshot('checked');
  });

  await t.test('Compile writes the command line\'s bytes and offers the download', async () => {
    await vscode.runCommand('Tamsel BASIC: Compile');
    await vscode.waitForNotification(/Build successfully, do you want to download the program \?/);
    await vscode.screenshot('compiled');
    await clickNotificationButton(vscode, 'No');
    const reference = path.join(scratch, 'reference.zep');
    assert.strictEqual(runZepbc(['compile', '-o', reference, program]).status, 0);
    assert.deepStrictEqual(fs.readFileSync(path.join(vscode.workspace, 'prog.zep')), fs.readFileSync(reference));
  });

  await t.test('Download to Terminal... sends the program to the simulated terminal', async () => {
    const terminal = startTerminalSimulator(scratch);
    const device = await terminal.device;
    await vscode.runCommand('Tamsel BASIC: Download to Terminal...');
    await pickMany(vscode, ['Another device...']);
    await answer(vscode, device);
    await waitForQuickPick(vscode.page);
    await vscode.screenshot('line-settings');
    await vscode.press('Enter');
    await vscode.waitForNotification(/Download completely!/, 60_000);
    await vscode.screenshot('downloaded');
    const received = await terminal.stop();
    assert.deepStrictEqual(received, fs.readFileSync(path.join(scratch, 'reference.zep')));
  });

  await t.test('Open Serial Monitor shows what the device sends and sends what is typed', async () => {
    const device = startSendingDevice(scratch);
    const path_ = await device.device;
    await vscode.runCommand('Tamsel BASIC: Open Serial Monitor');
    await answer(vscode, 'Another device');
    await answer(vscode, path_);
    await vscode.waitForTerminalText(/WEIGHT 12\.5 KG/);
    await vscode.typeText('TARE');
    await vscode.press('Enter');
    await waitFor('the device to receive the line', async () => {
      await new Promise((resolve) => setTimeout(resolve, 200));
      return fs.existsSync(path.join(scratch, 'device.log')) && fs.readFileSync(path.join(scratch, 'device.log'), 'latin1').includes('TARE\r');
    });
    await vscode.screenshot('monitor');
    const log = await device.stop();
    assert.match(log, /TARE\r/);

  });

  await t.test('Run in Simulator answers typed input', async () => {
    // The monitor's terminal has the keyboard and would take Quick Open's keys: a click in
    // the Explorer opens the program instead.
    await openFromExplorer(vscode, 'ask.bas');
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await vscode.runCommand('Tamsel BASIC: Run in Simulator');
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await vscode.typeText('21');
    await vscode.press('Enter');
    await vscode.waitForTerminalText(/TWICE 42/).finally(() => vscode.screenshot('run'));
    // What was typed went to the terminals, none into the programs.
    assert.deepStrictEqual(await vscode.page.evaluate(() => [...document.querySelectorAll('.tabs-container .tab.dirty')]
      .map((tab) => tab.getAttribute('aria-label'))), []);
    assert.strictEqual(fs.readFileSync(program, 'latin1'), kProgram);
  });
});

test('Run Build Task (Ctrl+Shift+B) offers zepbc: check and zepbc: compile; compile writes the command line\'s bytes', async (t) => {
  const vscode = await startVsCode({ name: 'tasks', workspace: { 'prog.bas': kProgram } });
  t.after(() => vscode.close());
  await vscode.openFile('prog.bas');
  await focusEditor(vscode);
  // On a loaded machine a key pressed while the workbench still restores can be lost: pressed
  // again until the picker shows.
  await waitFor('the build task picker', async () => {
    await vscode.page.keyboard.down('Control');
    await vscode.page.keyboard.down('Shift');
    await vscode.press('KeyB');
    await vscode.page.keyboard.up('Shift');
    await vscode.page.keyboard.up('Control');
    try {
      await vscode.page.waitForSelector('.quick-input-widget:not([style*="display: none"]) .quick-input-list', { timeout: 5000 });
      return true;
    } catch {
      return false;
    }
  }, 60_000, 500);
  const offered = await waitFor('the build tasks', async () => {
    const labels = await vscode.page.evaluate(() => [...document.querySelectorAll('.quick-input-list .monaco-list-row')]
      .map((row) => row.getAttribute('aria-label') || ''));
    return labels.some((label) => /zepbc: compile/.test(label)) ? labels : null;
  });
  await vscode.screenshot('build-tasks');
  assert.ok(offered.some((label) => /zepbc: check/.test(label)), offered.join(' | '));
  await answer(vscode, 'zepbc: compile');
  const written = path.join(vscode.workspace, 'prog.zep');
  await waitFor('the task to write prog.zep', () => fs.existsSync(written) && fs.statSync(written).size > 0);
  const reference = path.join(vscode.base, 'reference.zep');
  assert.strictEqual(runZepbc(['compile', '-o', reference, path.join(vscode.workspace, 'prog.bas')]).status, 0);
  assert.deepStrictEqual(fs.readFileSync(written), fs.readFileSync(reference));
});

test('New Program from Template... writes the program and its settings; Open Example... opens a copy', async (t) => {
  const vscode = await startVsCode({ name: 'starters', workspace: { 'prog.bas': kProgram } });
  t.after(() => vscode.close());
  await vscode.openFile('prog.bas');
  await vscode.runCommand('Tamsel BASIC: New Program from Template...');
  await answer(vscode, 'dbf-lookup');
  await answer(vscode, 'Cedar');
  // The save dialog proposes the template's name in the workspace.
  await waitForQuickPick(vscode.page).catch(() => {});
  await new Promise((resolve) => setTimeout(resolve, 500));
  await vscode.screenshot('save-new-program');
  await vscode.press('Enter');
  await vscode.waitForActiveTab('dbf_lookup.bas');
  const made = path.join(vscode.workspace, 'dbf_lookup.bas');
  assert.strictEqual(runZepbc(['settings', 'get', path.join(vscode.workspace, 'dbf_lookup.ini'), 'target']).stdout,
    'target=Cedar\n');
  assert.strictEqual(runZepbc(['compile', '-o', path.join(vscode.base, 'made.zep'), made]).status, 0);

  await vscode.runCommand('Tamsel BASIC: Open Example...');
  await answer(vscode, 'Counting loops');
  // An untitled editor is named after its first line.
  const example = fs.readFileSync(path.join(environment.root, 'examples', 'counting_loops.bas'), 'latin1');
  await vscode.waitForActiveTab("' Counting loops");
  const shown = await vscode.page.evaluate(() => document.querySelector('.part.editor .monaco-editor .view-lines').innerText);
  assert.ok(shown.replace(/\s+/g, ' ').includes(example.split(/\r?\n/)[0].replace(/\s+/g, ' ').trim()), shown);
  await vscode.screenshot('example');
});

// The Debug Console's text.
function debugConsoleText(vscode) {
  return vscode.page.evaluate(() => [...document.querySelectorAll('.repl .monaco-list-row')]
    .map((row) => row.textContent).join('\n'));
}

test('F5 on a program debugs it in the simulator, with a breakpoint', async (t) => {
  const program = 'PRINT "BEFORE"\r\nA% = 41\r\nA% = A% + 1\r\nPRINT "AFTER "; A%\r\n';
  const vscode = await startVsCode({ name: 'debug', workspace: { 'debugged.bas': program } });
  t.after(() => vscode.close());
  await vscode.openFile('debugged.bas');
  await focusEditor(vscode);
  // A breakpoint on line 3, then F5 without a launch configuration.
  await vscode.page.keyboard.down('Control');
  await vscode.press('KeyG');
  await vscode.page.keyboard.up('Control');
  await answer(vscode, '3');
  await vscode.press('F9');
  await vscode.press('F5');
  await waitFor('the stop at the breakpoint', async () => /BEFORE/.test(await debugConsoleText(vscode)) &&
    vscode.page.evaluate(() => document.querySelector('.debug-toolbar') !== null)).finally(() => vscode.screenshot('stopped'));
  assert.doesNotMatch(await debugConsoleText(vscode), /AFTER/);
  await vscode.press('F5');
  await waitFor('the rest of the run', async () => /AFTER 42/.test(await debugConsoleText(vscode)));
  await vscode.screenshot('ended');
});

test('a zepbc that cannot be started is reported with its actions', async (t) => {
  const vscode = await startVsCode({ name: 'missing-zepbc', workspace: { 'prog.bas': kProgram },
    settings: { 'zepbc.path': '/nonexistent/zepbc' } });
  t.after(() => vscode.close());
  await vscode.openFile('prog.bas');
  const message = await vscode.waitForNotification(/zepbc could not be started \(\/nonexistent\/zepbc\)/)
    .finally(() => vscode.screenshot('missing-zepbc'));
  assert.match(message, /Show Log/);
  assert.match(message, /Set zepbc\.path/);
  await waitFor('the problem in the status bar', async () => (await vscode.statusBarTexts()).some((text) => /zepbc/.test(text)));
});
