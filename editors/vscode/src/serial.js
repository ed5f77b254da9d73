// Download to Terminal... and Open Serial Monitor: the ports zepbc finds, the line settings
// of COM Port Properties (remembered per workspace), a download with progress and Cancel, and
// monitors in terminal tabs that give their port up while a download uses it.
'use strict';

const vscode = require('vscode');
const path = require('node:path');
const { parsePorts, parseDownloadTable, messagesOfPort } = require('./zepbc_output');
const lines = require('./line_settings');
const { savedProgram } = require('./programs');

const kPortsKey = 'zepbc.download.ports';
const kLineSettingsKey = 'zepbc.download.lineSettings';
const kOtherDevice = 'Another device...';
const kStartDownload = '$(cloud-upload) Download';

// Exit statuses of zepbc download.
const kDownloadOk = 0;
const kDownloadCancelled = 130;

class SerialCommands {
  constructor(host, state) {
    this.host = host;
    this.state = state;
    this.monitors = new Map(); // device -> { terminal, closed }
  }

  lineSettings() {
    return lines.normalizeLineSettings(this.state.get(kLineSettingsKey));
  }

  async availablePorts() {
    const result = await this.host.run(['ports']);
    return result.error ? undefined : parsePorts(result.stdout);
  }

  // Several ports at once; a device zepbc does not list (a pseudo-terminal) can be typed.
  async pickPorts({ many, title }) {
    const ports = await this.availablePorts();
    if (!ports) return undefined;
    const remembered = this.state.get(kPortsKey, []);
    const items = ports.map((port) => ({ label: port.device, description: port.description,
      picked: remembered.includes(port.device) }));
    for (const device of remembered) {
      if (!items.some((item) => item.label === device)) items.push({ label: device, description: 'typed earlier', picked: true });
    }
    items.push({ label: kOtherDevice, description: 'a device path or a COM port number', alwaysShow: true });
    const picked = await vscode.window.showQuickPick(items, { canPickMany: many, title,
      placeHolder: many ? 'The terminals to download to' : 'The port to watch', ignoreFocusOut: true });
    if (!picked) return undefined;
    const chosen = (many ? picked : [picked]).map((item) => item.label);
    if (chosen.includes(kOtherDevice)) {
      const typed = await vscode.window.showInputBox({ title, prompt: 'Device path (or COM port number)',
        ignoreFocusOut: true });
      if (!typed) return undefined;
      chosen.splice(chosen.indexOf(kOtherDevice), 1, typed.trim());
    }
    return chosen.length ? chosen : undefined;
  }

  // The line settings as one list: choose a field to change it, or go on with them.
  async confirmLineSettings(title) {
    let settings = this.lineSettings();
    for (;;) {
      const items = [{ label: kStartDownload, description: lines.describeLineSettings(settings) },
        ...lines.kLineFields.map((field) => ({ label: field.label, description: lines.labelOf(field, settings[field.key]),
          field }))];
      const picked = await vscode.window.showQuickPick(items, { title: `${title}: COM Port Properties`,
        ignoreFocusOut: true });
      if (!picked) return undefined;
      if (!picked.field) break;
      const value = await vscode.window.showQuickPick(picked.field.choices.map(([choice, label]) => ({ label, choice })),
        { title: picked.field.label, ignoreFocusOut: true });
      if (value) settings = { ...settings, [picked.field.key]: value.choice };
    }
    await this.state.update(kLineSettingsKey, settings);
    return settings;
  }

  async download(uri) {
    const file = await savedProgram(uri);
    if (!file) return undefined;
    const title = `Download ${path.basename(file)}`;
    const devices = await this.pickPorts({ many: true, title });
    if (!devices) return undefined;
    await this.state.update(kPortsKey, devices);
    const settings = await this.confirmLineSettings(title);
    if (!settings) return undefined;
    const released = await this.release(devices);
    try {
      const result = await vscode.window.withProgress({ location: vscode.ProgressLocation.Notification, title,
        cancellable: true }, (progress, token) => this.host.run(lines.downloadArguments(devices, settings, file, { stopOnInputEnd: true }), {
        cwd: path.dirname(file),
        cancel: (stop) => token.onCancellationRequested(stop),
        onStderr: (text) => {
          const last = text.split(/\r?\n/).filter((line) => line.trim()).pop();
          if (last) progress.report({ message: last });
        },
      }));
      if (!result.error) this.reportDownload(devices, result);
      return result;
    } finally {
      this.reconnect(released);
    }
  }

  reportDownload(devices, result) {
    const log = this.host.log;
    if (result.stderr) log.append(result.stderr);
    if (result.stdout) log.append(result.stdout);
    const outcome = downloadOutcome(devices, result);
    for (const line of outcome.details) log.appendLine(line);
    const show = outcome.ok ? vscode.window.showInformationMessage : vscode.window.showErrorMessage;
    show(outcome.summary, ...(outcome.ok ? [] : ['Show Log'])).then((answer) => {
      if (answer === 'Show Log') log.show(true);
    });
  }

  async openMonitor() {
    const [device] = (await this.pickPorts({ many: false, title: 'Open Serial Monitor' })) || [];
    if (!device) return undefined;
    return this.startMonitor(device, { focus: true }).terminal;
  }

  // `focus`: the keyboard goes to the monitor, so that typed lines are sent; a monitor opened
  // again after a download leaves the focus where it is.
  startMonitor(device, { focus = false } = {}) {
    const old = this.monitors.get(device);
    if (old) old.terminal.dispose();
    const view = vscode.workspace.getConfiguration('zepbc.monitor');
    const args = lines.monitorArguments(device, this.lineSettings());
    if (view.get('hex', false)) args.push('--hex');
    if (view.get('timestamps', false)) args.push('--timestamps');
    args.push('--eol', view.get('lineEnd', 'cr'));
    // A terminal tab is a real terminal: zepbc monitor sends each typed line and ends on Ctrl+C.
    const terminal = vscode.window.createTerminal({ name: `Serial Monitor ${device}`, shellPath: this.host.path(),
      shellArgs: args });
    let closed;
    const monitor = { terminal, closed: new Promise((resolve) => { closed = resolve; }) };
    monitor.resolveClosed = closed;
    this.monitors.set(device, monitor);
    terminal.show(!focus);
    return monitor;
  }

  terminalClosed(terminal) {
    for (const [device, monitor] of this.monitors) {
      if (monitor.terminal === terminal) {
        monitor.resolveClosed();
        this.monitors.delete(device);
      }
    }
  }

  // The monitor has the port exclusively: it is closed for a download to the same port, and
  // the download waits until its process has ended.
  async release(devices) {
    const released = [];
    for (const device of devices) {
      const monitor = this.monitors.get(device);
      if (!monitor) continue;
      const pid = await monitor.terminal.processId;
      monitor.terminal.dispose();
      await monitor.closed;
      await processEnded(pid);
      released.push(device);
    }
    return released;
  }

  reconnect(devices) {
    for (const device of devices) this.startMonitor(device);
  }
}

// The summary and one line per port. A download to several ports ends with zepbc's table;
// one to a single port says how it went in its status and its last message.
function downloadOutcome(devices, result) {
  const table = parseDownloadTable(result.stdout);
  if (result.code === kDownloadCancelled) {
    return { ok: false, summary: 'Download cancelled.', details: table.map((row) => `${row.port}: ${row.result}`) };
  }
  if (table.length) {
    const succeeded = table.filter((row) => row.result === 'succeeded').length;
    const details = table.map((row) => {
      const messages = messagesOfPort(result.stderr, row.port);
      const last = row.result === 'succeeded' ? '' : messages[messages.length - 1];
      return `${row.port}: ${row.result}${last ? ` (${last})` : ''}`;
    });
    const summary = `${succeeded} of ${table.length} terminals received the program.`;
    return { ok: result.code === kDownloadOk, summary: [summary, ...details.filter((line) => !line.endsWith(': succeeded'))].join(' '), details };
  }
  const lastMessage = result.stderr.split(/\r?\n/).filter((line) => line.trim()).pop() || '';
  if (result.code === kDownloadOk) return { ok: true, summary: 'Download completely!', details: [`${devices[0]}: succeeded`] };
  const summary = lastMessage || `zepbc download ended with status ${result.code}.`;
  return { ok: false, summary, details: [`${devices.join(', ')}: ${summary}`] };
}

// A terminal's process may outlive its tab for a moment; the port is free once it has gone.
async function processEnded(pid, limitMs = 3000) {
  if (!pid) return;
  const start = Date.now();
  while (Date.now() - start < limitMs) {
    try {
      process.kill(pid, 0);
    } catch {
      return;
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

module.exports = { SerialCommands, downloadOutcome };
