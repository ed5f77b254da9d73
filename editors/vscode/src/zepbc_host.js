// The zepbc the extension uses, as the workspace sees it: the executable from the settings,
// its log and, when it cannot be started or stops, one status bar item and one message with
// what to do about it.
'use strict';

const vscode = require('vscode');
const tool = require('./zepbc');

const kShowLog = 'Show Log';
const kSetPath = 'Set zepbc.path';

class ZepbcHost {
  constructor(context) {
    this.extensionPath = context.extensionPath;
    this.log = vscode.window.createOutputChannel('Tamsel BASIC');
    this.problem = vscode.window.createStatusBarItem('zepbc.problem', vscode.StatusBarAlignment.Left, 100);
    this.problem.name = 'zepbc problem';
    this.problem.command = 'zepbc.showProblem';
    this.lastProblem = undefined;
    context.subscriptions.push(this.log, this.problem,
      vscode.commands.registerCommand('zepbc.showProblem', () => this.showProblem()));
  }

  // The executable: zepbc.path, else the one packed with the extension, else zepbc on PATH.
  path() {
    return tool.resolveExecutable(vscode.workspace.getConfiguration('zepbc').get('path', ''), this.extensionPath);
  }

  dataFolder(kind) {
    return tool.findDataFolder(kind, this.extensionPath, this.path());
  }

  // Runs zepbc; a zepbc that cannot be started is reported (and the run's result says so).
  // `quiet`: a question asked for the window (the status bar's target) stays out of the log.
  async run(args, options = {}) {
    const executable = this.path();
    if (!options.quiet) this.log.appendLine(`> ${executable} ${args.join(' ')}`);
    const result = await tool.run(executable, args, options);
    if (result.error) {
      this.reportProblem(`zepbc could not be started (${executable}): ${result.error.message}`);
    } else {
      this.clearProblem();
    }
    return result;
  }

  reportProblem(text) {
    this.lastProblem = text;
    this.log.appendLine(text);
    this.problem.text = '$(error) zepbc';
    this.problem.tooltip = text;
    this.problem.show();
    return this.showProblem();
  }

  clearProblem() {
    this.lastProblem = undefined;
    this.problem.hide();
  }

  async showProblem() {
    if (!this.lastProblem) return;
    const answer = await vscode.window.showErrorMessage(this.lastProblem, kShowLog, kSetPath);
    if (answer === kShowLog) this.log.show(true);
    if (answer === kSetPath) await vscode.commands.executeCommand('workbench.action.openSettings', 'zepbc.path');
  }
}

module.exports = { ZepbcHost, kShowLog, kSetPath };
