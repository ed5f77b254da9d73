// Check Syntax and Compile: zepbc check/compile on the saved program, the report or listing in
// the output channel, the errors in the Problems panel, and the outcome in a notification.
'use strict';

const vscode = require('vscode');
const path = require('node:path');
const { parseGccDiagnostics } = require('./zepbc_output');
const { savedProgram, siblingPath } = require('./programs');

const kAskDownload = 'Build successfully, do you want to download the program ?';

class BuildCommands {
  constructor(host, server, diagnostics) {
    this.host = host;
    this.server = server;
    this.diagnostics = diagnostics;
  }

  async check(uri) {
    const file = await savedProgram(uri);
    if (!file) return undefined;
    const result = await this.runOnProgram('check', file);
    if (!result) return undefined;
    if (result.code === 0) vscode.window.showInformationMessage(firstLine(result.stdout) || 'No error found.');
    return result;
  }

  async compile(uri) {
    const file = await savedProgram(uri);
    if (!file) return undefined;
    const result = await this.runOnProgram('compile', file);
    if (!result || result.code !== 0) return result;
    const answer = await vscode.window.showInformationMessage(kAskDownload, 'Yes', 'No');
    if (answer === 'Yes') await vscode.commands.executeCommand('zepbc.download', vscode.Uri.file(siblingPath(file, '.zep')));
    return result;
  }

  async runOnProgram(command, file) {
    const result = await this.host.run([command, '--diagnostics=gcc', '--', file], { cwd: path.dirname(file) });
    if (result.error) return undefined;
    const log = this.host.log;
    if (result.stdout) log.append(result.stdout.endsWith('\n') ? result.stdout : `${result.stdout}\n`);
    if (result.stderr) log.append(result.stderr.endsWith('\n') ? result.stderr : `${result.stderr}\n`);
    log.show(true);
    const problems = parseGccDiagnostics(result.stderr);
    this.showProblems(file, problems);
    this.reportFailure(command, file, result, problems);
    return result;
  }

  // The language server publishes the same errors for an open program; a second copy would
  // only double every entry, so these are shown when it is not running.
  showProblems(file, problems) {
    const uri = vscode.Uri.file(file);
    if (this.server.isRunning()) {
      this.diagnostics.delete(uri);
      return;
    }
    this.diagnostics.set(uri, problems.map((problem) => {
      const line = Math.max(problem.line - 1, 0);
      const diagnostic = new vscode.Diagnostic(new vscode.Range(line, 0, line, Number.MAX_SAFE_INTEGER),
        problem.message, vscode.DiagnosticSeverity.Error);
      diagnostic.source = 'zepbc';
      return diagnostic;
    }));
  }

  reportFailure(command, file, result, problems) {
    const name = path.basename(file);
    if (result.code === 0) return;
    if (result.code === 1) {
      const count = problems.length;
      vscode.window.showErrorMessage(`${name}: ${count} ${count === 1 ? 'error' : 'errors'}; see the Problems panel.`);
    } else if (result.code === 3) {
      vscode.window.showWarningMessage(`${name}: ${firstLine(result.stdout) || firstLine(result.stderr)}`);
    } else {
      vscode.window.showErrorMessage(firstLine(result.stderr) || `zepbc ${command} ended with status ${result.code}.`);
    }
  }
}

function firstLine(text) {
  return text.split(/\r?\n/).find((line) => line.trim()) || '';
}

module.exports = { BuildCommands, kAskDownload, firstLine };
