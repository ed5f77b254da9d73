// `zepbc lsp` for Tamsel BASIC documents: the diagnostics, completion and navigation all come
// from the compiler's own language service. Restarted when the executable or the default
// target changes; a server that cannot start or stops is reported through the host.
'use strict';

const vscode = require('vscode');
const { LanguageClient, State, CloseAction, ErrorAction } = require('vscode-languageclient/node');

const kDocumentSelector = [
  { scheme: 'file', language: 'tamsel-basic' },
  { scheme: 'untitled', language: 'tamsel-basic' },
];

class LanguageServer {
  constructor(host) {
    this.host = host;
    this.client = undefined;
    this.stopping = false;
  }

  async start() {
    const target = vscode.workspace.getConfiguration('zepbc').get('target', '');
    const command = this.host.path();
    // The client announces a server it cannot start in words of its own; the host's message
    // says which executable and what to do, so an executable that does not start is found
    // first (the host reports it).
    if ((await this.host.run(['--version'])).error) return;
    // Started without a transport option, the client adds no "--stdio": `zepbc lsp` serves
    // stdin and stdout.
    const client = new LanguageClient('zepbc', 'Tamsel BASIC (zepbc lsp)', { command, args: ['lsp'] }, {
      documentSelector: kDocumentSelector,
      initializationOptions: target ? { target } : {},
      outputChannel: this.host.log,
      // The host says what went wrong, once, with its actions; the client's own retries would
      // only repeat a failure to start.
      errorHandler: {
        error: () => ({ action: ErrorAction.Shutdown, handled: true }),
        closed: () => ({ action: CloseAction.DoNotRestart, handled: true }),
      },
    });
    this.client = client;
    client.onDidChangeState((event) => {
      // Only a server that ran and ended by itself; one that fails to start is reported below.
      if (event.oldState === State.Running && event.newState === State.Stopped && !this.stopping && this.client === client) {
        this.host.reportProblem(`zepbc lsp stopped (${command}); Restart Language Server starts it again.`);
      }
    });
    try {
      await client.start();
      this.host.clearProblem();
    } catch (error) {
      this.client = undefined;
      this.host.reportProblem(`zepbc could not be started (${command}): ${error.message}`);
    }
  }

  isRunning() {
    return Boolean(this.client && this.client.state === State.Running);
  }

  async stop() {
    const client = this.client;
    this.client = undefined;
    if (!client) return;
    this.stopping = true;
    try {
      if (client.state === State.Running || client.state === State.Starting) await client.stop();
    } catch (error) {
      this.host.log.appendLine(`Stopping zepbc lsp: ${error.message}`);
    } finally {
      this.stopping = false;
    }
  }

  async restart() {
    await this.stop();
    await this.start();
  }
}

module.exports = { LanguageServer, kDocumentSelector };
