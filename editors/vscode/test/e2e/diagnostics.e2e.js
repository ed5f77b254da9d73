// The language server's diagnostics in a real VS Code: the Problems panel lists what
// `zepbc check --diagnostics=gcc` lists for the same program, at the same lines.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { startVsCode, runZepbc } = require('./harness.js');

const kFaultyProgram = 'A% = 1\r\nPRINTT TOTAL\r\nB% = \r\nPRINT "ok"\r\n';

// "prog.bas:2: error: Expects a '='." as { line, message }.
function gccDiagnostics(output) {
  return output.split('\n').map((text) => /^[^:]+:(\d+): error: (.*)$/.exec(text)).filter(Boolean)
    .map(([, line, message]) => ({ line: Number(line), message }));
}

test('the Problems panel equals zepbc check --diagnostics=gcc', async (t) => {
  const vscode = await startVsCode({ name: 'diagnostics', workspace: { 'faulty.bas': kFaultyProgram } });
  t.after(() => vscode.close());
  const check = runZepbc(['check', '--diagnostics=gcc', path.join(vscode.workspace, 'faulty.bas')]);
  const expected = gccDiagnostics(check.stdout + check.stderr);
  assert.ok(expected.length >= 2, `zepbc check found ${expected.length} errors`);

  await vscode.openFile('faulty.bas');
  const problems = await vscode.waitForProblems(expected.length);
  await vscode.screenshot('problems');

  assert.deepStrictEqual(problems.map(({ line, message }) => ({ line, message })), expected);
  for (const problem of problems) {
    assert.strictEqual(problem.severity, 'Error');
    assert.strictEqual(problem.source, 'zepbc');
  }
  // The program's bytes are what the user typed: opening it wrote nothing.
  assert.strictEqual(fs.readFileSync(path.join(vscode.workspace, 'faulty.bas'), 'latin1'), kFaultyProgram);
});
