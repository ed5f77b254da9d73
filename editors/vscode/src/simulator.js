// Run in Simulator (zepbc run in a terminal tab: INPUT and INKEY from the keyboard, scan: and
// rfid: lines, the final screen at the end) and Debug in Simulator (the zepbc debugger type,
// served by zepbc debug).
'use strict';

const vscode = require('vscode');
const path = require('node:path');
const { savedProgram, activeProgramDocument } = require('./programs');

const kDebugType = 'zepbc';

// zepbc run reads a terminal a line at a time as the program waits, so the tab is interactive.
function runTerminalOptions(executable, file) {
  return { name: `Run ${path.basename(file)}`, shellPath: executable, shellArgs: ['run', '--screen', '--', file],
    cwd: path.dirname(file) };
}

function launchConfiguration(program) {
  return { type: kDebugType, request: 'launch', name: 'Debug in Simulator', program };
}

class Simulator {
  // `build` reports a program that does not compile, as Check Syntax does.
  constructor(host, build) {
    this.host = host;
    this.build = build;
  }

  async run(uri) {
    const file = await savedProgram(uri);
    if (!file) return undefined;
    // A program that does not compile would end the terminal's process at once, and VS Code
    // would show that as a terminal that failed to start, the listing lost: its errors go
    // where Check Syntax puts them instead.
    const checked = await this.host.run(['check', '--', file], { cwd: path.dirname(file) });
    if (checked.error) return undefined;
    if (checked.code !== 0) {
      await this.build.runOnProgram('check', file);
      return undefined;
    }
    const terminal = vscode.window.createTerminal(runTerminalOptions(this.host.path(), file));
    terminal.show();
    return terminal;
  }

  async debug(uri) {
    const file = await savedProgram(uri);
    if (!file) return false;
    return vscode.debug.startDebugging(vscode.workspace.getWorkspaceFolder(vscode.Uri.file(file)), launchConfiguration(file));
  }

  // F5 without a launch.json debugs the active program.
  resolveDebugConfiguration(folder, configuration) {
    if (!configuration.type && !configuration.request && !configuration.name) {
      if (!activeProgramDocument()) return undefined;
      return launchConfiguration('${file}');
    }
    if (!configuration.program) configuration.program = '${file}';
    return configuration;
  }

  createDebugAdapterDescriptor() {
    return new vscode.DebugAdapterExecutable(this.host.path(), ['debug']);
  }
}

module.exports = { Simulator, runTerminalOptions, launchConfiguration, kDebugType };
