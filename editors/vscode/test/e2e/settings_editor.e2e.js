// The settings editor in a real VS Code: Edit Terminal Settings opens NAME.ini beside the
// program, a baud rate and a symbology's check box are changed, Save writes the file, and the
// file equals the one `zepbc settings set` writes for the same changes; a change another
// program then writes is shown.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { startVsCode, runZepbc, waitFor } = require('./harness.js');

const kProgram = 'PRINT "settings"\r\n';
const kBaud = '[data-key="com1.baud_rate"]';
const kVerify = '[data-key="barcode.1d.code_39.verify_check_digit"]';

// Marks the control at `selector` so that a later look can tell the webview drew it anew: it
// draws every control again from what zepbc answers, and a control changes its own look at
// once, before zepbc has taken the change.
async function markDrawn(frame, selector) {
  await frame.$eval(selector, (control) => { control.dataset.drawnBefore = 'yes'; });
}

async function drawnAgain(frame, selector, test) {
  return frame.$eval(selector, (control, source) => control.dataset.drawnBefore === undefined
    && (source === 'checked' ? control.checked : control.selectedOptions[0].textContent === source), test);
}

// The frame of the settings editor's webview (VS Code nests it in two iframes).
async function settingsFrame(vscode) {
  return waitFor('the settings editor', async () => {
    for (const frame of vscode.page.frames()) {
      if (await frame.$(kBaud).catch(() => null)) return frame;
    }
    return null;
  });
}

test('Edit Terminal Settings: a baud rate and a check box, saved as settings set writes them', async (t) => {
  const vscode = await startVsCode({ name: 'settings-editor', workspace: { 'grading.bas': kProgram } });
  t.after(() => vscode.close());
  const file = path.join(vscode.workspace, 'grading.ini');
  const expected = path.join(vscode.base, 'expected.ini');
  assert.strictEqual(runZepbc(['settings', 'init', file]).status, 0);
  fs.copyFileSync(file, expected);
  const before = fs.readFileSync(file);

  await vscode.openFile('grading.bas');
  await vscode.runCommand('Tamsel BASIC: Edit Terminal Settings');
  await vscode.waitForActiveTab('grading.ini');
  const frame = await settingsFrame(vscode);
  assert.strictEqual(await frame.$eval(kBaud, (list) => list.selectedOptions[0].textContent), '115200');
  assert.strictEqual(await frame.$eval(kVerify, (box) => box.checked), false);
  // A setting the Birch file does not hold is shown, disabled.
  assert.strictEqual(await frame.$eval('[data-key="rfid.rfid_reading.start_byte"]', (field) => field.disabled), true);

  await markDrawn(frame, kBaud);
  await frame.select(kBaud, '4');  // 9600
  await waitFor('the 9600 to come back from zepbc', () => drawnAgain(frame, kBaud, '9600'));
  await markDrawn(frame, kVerify);
  await frame.$eval(kVerify, (box) => box.click());
  await waitFor('the check box to come back ticked from zepbc', () => drawnAgain(frame, kVerify, 'checked'));
  await waitFor('the tab to show unsaved changes', () => vscode.page.evaluate(() =>
    document.querySelector('.tabs-container .tab.active.dirty') !== null));
  assert.deepStrictEqual(fs.readFileSync(file), before);  // nothing is written before Save
  await frame.$eval(kVerify, (box) => box.scrollIntoView({ block: 'center' }));
  await vscode.screenshot('changed');

  // Ctrl+S in the editor, as a user saves: the webview hands VS Code's keys to the workbench.
  await frame.focus(kBaud);
  await vscode.page.keyboard.down('Control');
  await vscode.page.keyboard.press('KeyS');
  await vscode.page.keyboard.up('Control');
  await waitFor('the tab to be saved', () => vscode.page.evaluate(() =>
    document.querySelector('.tabs-container .tab.active') !== null
    && document.querySelector('.tabs-container .tab.active.dirty') === null));
  await vscode.screenshot('saved');

  const set = runZepbc(['settings', 'set', expected, 'com1.baud_rate=9600', 'barcode.1d.code_39.verify_check_digit=on']);
  assert.strictEqual(set.status, 0, set.stderr);
  assert.notDeepStrictEqual(fs.readFileSync(expected), before);
  assert.deepStrictEqual(fs.readFileSync(file), fs.readFileSync(expected));

  // Another program changes the file: the open editor shows it, with nothing to save.
  await markDrawn(frame, kBaud);
  const other = runZepbc(['settings', 'set', file, 'com1.baud_rate=3']);  // 19200
  assert.strictEqual(other.status, 0, other.stderr);
  await waitFor('the baud rate another program wrote', () => drawnAgain(frame, kBaud, '19200'));
  assert.strictEqual(await vscode.page.evaluate(() => document.querySelector('.tabs-container .tab.active.dirty')), null);
  await vscode.screenshot('changed-elsewhere');
});
