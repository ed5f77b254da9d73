// Build tasks: zepbc: check, zepbc: compile and zepbc: download on the active program, their
// errors read by the $zepbc problem matcher from --diagnostics=gcc.
'use strict';

const vscode = require('vscode');
const lines = require('./line_settings');

const kTaskType = 'zepbc';
const kTaskCommands = ['check', 'compile', 'download'];

// The arguments of a task's definition; `file` defaults to the active editor's file. A
// download goes to the ports the last Download to Terminal... chose, with its line settings.
function taskArguments(definition, remembered) {
  const file = definition.file || '${file}';
  if (definition.command === 'download') {
    const ports = definition.ports && definition.ports.length ? definition.ports : remembered.ports;
    return lines.downloadArguments(ports, lines.normalizeLineSettings(remembered.lineSettings), file);
  }
  return [definition.command, '--diagnostics=gcc', '--', file];
}

class ZepbcTaskProvider {
  constructor(host, state) {
    this.host = host;
    this.state = state;
  }

  remembered() {
    return { ports: this.state.get('zepbc.download.ports', []), lineSettings: this.state.get('zepbc.download.lineSettings') };
  }

  makeTask(definition, scope) {
    const task = new vscode.Task(definition, scope || vscode.TaskScope.Workspace, definition.command, kTaskType,
      new vscode.ProcessExecution(this.host.path(), taskArguments(definition, this.remembered())), ['$zepbc']);
    if (definition.command !== 'download') task.group = vscode.TaskGroup.Build;
    return task;
  }

  provideTasks() {
    return kTaskCommands.map((command) => this.makeTask({ type: kTaskType, command }));
  }

  // A task from tasks.json has its definition but no execution yet.
  resolveTask(task) {
    if (!kTaskCommands.includes(task.definition.command)) return undefined;
    return this.makeTask(task.definition, task.scope);
  }
}

module.exports = { ZepbcTaskProvider, taskArguments, kTaskType, kTaskCommands };
