// A real VS Code for the end-to-end tests: code-server on 127.0.0.1 with the packaged
// extension installed, and headless Chromium (puppeteer-core) on its workbench. Each start
// has its own home, user data, extensions and workspace folders in a temporary directory, so
// no test sees another's state or the user's; close() ends every process it started.
//
// Run by scripts/test_vscode_e2e.sh, which sets the environment read below.
'use strict';

const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const environment = {
  codeServer: process.env.ZEPBC_E2E_CODE_SERVER,
  vsix: process.env.ZEPBC_E2E_VSIX,
  zepbc: process.env.ZEPBC_E2E_ZEPBC,
  root: process.env.ZEPBC_E2E_ROOT,
  screenshots: process.env.ZEPBC_E2E_SCREENSHOTS || os.tmpdir(),
  chromium: process.env.ZEPBC_E2E_CHROMIUM || '/usr/bin/chromium',
};

// Generous bounds for a loaded machine; a step that takes longer has failed.
const kStartSeconds = 120;
const kStepMs = 30_000;
const kViewport = { width: 1400, height: 900 };

// User settings every test starts from: no start page, tips, trust prompt or update checks,
// which would otherwise cover the editor at random moments.
const kQuietSettings = {
  'workbench.startupEditor': 'none',
  'workbench.tips.enabled': false,
  'workbench.enableExperiments': false,
  'security.workspace.trust.enabled': false,
  'telemetry.telemetryLevel': 'off',
  'update.mode': 'none',
  'extensions.autoCheckUpdates': false,
  'extensions.autoUpdate': false,
  'extensions.ignoreRecommendations': true,
  'window.restoreWindows': 'none',
  'chat.disableAIFeatures': true,
  'editor.minimap.enabled': false,
  // The tests' folders lie inside this repository's build folder: no prompt about it.
  'git.enabled': false,
  'git.openRepositoryInParentFolders': 'never',
  // The DOM renderer, so that a terminal's text can be read from the page.
  'terminal.integrated.gpuAcceleration': 'off',
};

// The settings of machine scope the tests set.
const kMachineSettings = ['zepbc.path'];

function requireEnvironment() {
  for (const [name, value] of Object.entries(environment)) {
    if (!value) throw new Error(`the e2e environment lacks ${name}: run scripts/test_vscode_e2e.sh`);
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitFor(what, probe, ms = kStepMs, everyMs = 100) {
  const deadline = Date.now() + ms;
  let last;
  for (;;) {
    try {
      last = await probe();
      if (last) return last;
    } catch (error) {
      last = error;
    }
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what} (last: ${last})`);
    await new Promise((resolve) => setTimeout(resolve, everyMs));
  }
}

// Writes the files of `tree` ({ 'name': string | Buffer }) below `folder`.
function writeTree(folder, tree) {
  for (const [name, content] of Object.entries(tree)) {
    const file = path.join(folder, name);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, content);
  }
}

function isolatedEnvironment(home) {
  const env = { ...process.env, HOME: home, XDG_CONFIG_HOME: path.join(home, '.config'),
    XDG_DATA_HOME: path.join(home, '.local/share'), XDG_CACHE_HOME: path.join(home, '.cache') };
  // The tests' own variables and NODE_PATH are not the extension host's business.
  for (const name of Object.keys(env)) if (name.startsWith('ZEPBC_E2E_') || name === 'NODE_PATH') delete env[name];
  return env;
}

class VsCode {
  constructor(name) {
    this.name = name;
    this.base = fs.mkdtempSync(path.join(os.tmpdir(), `zepbc-e2e-${name}-`));
    this.home = path.join(this.base, 'home');
    this.userData = path.join(this.base, 'user-data');
    this.extensions = path.join(this.base, 'extensions');
    this.workspace = path.join(this.base, 'workspace');
    this.log = path.join(this.base, 'code-server.log');
    for (const folder of [this.home, this.userData, this.extensions, this.workspace]) fs.mkdirSync(folder, { recursive: true });
    this.env = isolatedEnvironment(this.home);
    this.server = null;
    this.browser = null;
    this.page = null;
    this.shots = 0;
  }

  codeServerArguments() {
    return ['--auth', 'none', '--disable-telemetry', '--disable-update-check', '--disable-workspace-trust',
      '--disable-getting-started-override', '--user-data-dir', this.userData,
      '--extensions-dir', this.extensions, '--config', path.join(this.base, 'config.yaml')];
  }

  installExtension(vsix) {
    const result = spawnSync(environment.codeServer, [...this.codeServerArguments(), '--install-extension', vsix],
      { env: this.env, encoding: 'utf8', timeout: kStartSeconds * 1000 });
    if (result.status !== 0) throw new Error(`installing ${vsix} failed: ${result.stdout}${result.stderr}`);
  }

  writeSettings(settings) {
    writeTree(this.userData, { 'User/settings.json': JSON.stringify({ ...kQuietSettings, ...settings }, null, 2) });
    // code-server's window is a remote one: a setting of machine scope (zepbc.path) counts
    // from the machine's settings; in the user's it holds only until they have been read.
    const machine = Object.fromEntries(Object.entries(settings).filter(([key]) => kMachineSettings.includes(key)));
    writeTree(this.userData, { 'Machine/settings.json': JSON.stringify(machine, null, 2) });
  }

  async startServer() {
    this.port = await freePort();
    const logFd = fs.openSync(this.log, 'a');
    // Its own process group, so close() ends the extension host and the language server too.
    this.server = spawn(environment.codeServer,
      [...this.codeServerArguments(), '--bind-addr', `127.0.0.1:${this.port}`, this.workspace],
      { env: this.env, detached: true, stdio: ['ignore', logFd, logFd] });
    fs.closeSync(logFd);
    await waitFor('code-server to listen', () => new Promise((resolve) => {
      const socket = net.connect(this.port, '127.0.0.1', () => { socket.end(); resolve(true); });
      socket.on('error', () => resolve(false));
    }), kStartSeconds * 1000, 250);
  }

  async startBrowser() {
    this.browser = await puppeteer.launch({
      executablePath: environment.chromium,
      headless: true,
      // As root Chromium runs only without its sandbox; the page is our own code-server on loopback.
      args: ['--no-sandbox', '--disable-dev-shm-usage', '--disable-gpu', `--window-size=${kViewport.width},${kViewport.height}`],
      defaultViewport: kViewport,
    });
    this.page = await this.browser.newPage();
    await this.page.goto(`http://127.0.0.1:${this.port}/?folder=${encodeURIComponent(this.workspace)}`,
      { waitUntil: 'domcontentloaded', timeout: kStartSeconds * 1000 });
    await this.page.waitForSelector('.monaco-workbench .part.statusbar', { timeout: kStartSeconds * 1000 });
  }

  // --- what a user does ------------------------------------------------------------------

  // --- the quick input (Command Palette, Quick Open) ---------------------------------------
  // Its text is set in the box itself, never typed as keys: keys typed while a closing
  // palette still shows would land in the editor and change the program under test.

  async quickInputHidden() {
    return this.page.evaluate(() => ![...document.querySelectorAll('.quick-input-widget')]
      .some((widget) => widget.style.display !== 'none' && widget.offsetParent !== null));
  }

  // Opens the quick input with `open` (a key press) once the last one has closed, and waits
  // until its box has the focus.
  async openQuickInput(open) {
    await waitFor('the last quick input to close', () => this.quickInputHidden());
    await open();
    await waitFor('the quick input to take the focus', () => this.page.evaluate(() => {
      const box = document.activeElement;
      return box !== null && box.matches('.quick-input-widget input') && box.closest('.quick-input-widget').style.display !== 'none';
    }));
  }

  // Puts `text` in the focused quick input's box, as typing would, and waits until its
  // focused row's label starts with or includes (`wanted.how`) `wanted.text`. False when it
  // does not within `ms`.
  async offerInQuickInput(text, wanted, ms) {
    await this.page.evaluate((value) => {
      const box = document.activeElement;
      box.value = value;
      box.dispatchEvent(new Event('input', { bubbles: true }));
    }, text);
    try {
      await waitFor(`the quick input to offer ${text}`, () => this.page.evaluate(({ how, text: needle }) => {
        const row = document.querySelector('.quick-input-widget:not([style*="display: none"]) .quick-input-list .monaco-list-row.focused');
        const label = row === null ? '' : row.getAttribute('aria-label') || '';
        return how === 'startsWith' ? label.startsWith(needle) : label.includes(needle);
      }, wanted), ms);
      return true;
    } catch {
      return false;
    }
  }

  // Takes the focused row, with the quick input still holding the focus.
  async acceptQuickInput() {
    const focused = await this.page.evaluate(() => document.activeElement !== null && document.activeElement.matches('.quick-input-widget input'));
    if (!focused) throw new Error('the quick input lost the focus before its row was taken');
    await this.page.keyboard.press('Enter');
  }

  // Runs a command from the Command Palette by its title ("Tamsel BASIC: Compile"). Commands
  // register while the workbench restores and extensions activate, so a palette that does
  // not offer the title yet is closed and opened again, within the step's bound.
  async runCommand(title) {
    await waitFor(`the palette to offer "${title}"`, async () => {
      await this.openQuickInput(() => this.page.keyboard.press('F1'));
      if (await this.offerInQuickInput(`>${title}`, { how: 'startsWith', text: title }, 5000)) return true;
      await this.page.keyboard.press('Escape');
      return false;
    }, kStepMs * 2, 500);
    await this.acceptQuickInput();
  }

  // Opens a workspace file by name through Quick Open and waits for its editor tab.
  async openFile(name) {
    await this.openQuickInput(async () => {
      await this.page.keyboard.down('Control');
      await this.page.keyboard.press('KeyP');
      await this.page.keyboard.up('Control');
    });
    if (!await this.offerInQuickInput(name, { how: 'includes', text: path.basename(name) }, kStepMs)) {
      throw new Error(`Quick Open does not offer ${name}`);
    }
    await this.acceptQuickInput();
    await this.waitForActiveTab(path.basename(name));
  }

  async waitForActiveTab(label) {
    await waitFor(`the editor tab ${label}`, () => this.page.evaluate((wanted) => {
      const tab = document.querySelector('.tabs-container .tab.active');
      return tab !== null && (tab.getAttribute('aria-label') || '').startsWith(wanted);
    }, label));
  }

  // --- what a user sees ------------------------------------------------------------------

  // The Problems panel's rows, as their accessible labels ("Expects a '='. ... Line 2 ...").
  async problems() {
    await this.runCommand('View: Focus Problems');
    await this.page.waitForSelector('.markers-panel', { timeout: kStepMs });
    return this.page.evaluate(() => [...document.querySelectorAll('.markers-panel .monaco-list-row')]
      .map((row) => row.getAttribute('aria-label') || row.textContent));
  }

  // The Problems panel's problems, parsed from their labels: { severity, message, line,
  // character, source } (line and character from 1, as the panel shows them).
  async problemList() {
    const problemLabel = /^(Error|Warning|Info|Hint): (.*) at line (\d+) and character (\d+)\. generated by (.*)$/;
    return (await this.problems()).map((label) => problemLabel.exec(label)).filter(Boolean)
      .map(([, severity, message, line, character, source]) =>
        ({ severity, message, line: Number(line), character: Number(character), source }));
  }

  // Waits until the Problems panel lists `count` problems, and returns them.
  async waitForProblems(count) {
    return waitFor(`${count} problems`, async () => {
      const list = await this.problemList();
      return list.length === count ? list : null;
    });
  }

  async statusBarTexts() {
    return this.page.evaluate(() => [...document.querySelectorAll('.part.statusbar .statusbar-item')]
      .map((item) => (item.getAttribute('aria-label') || item.textContent || '').trim()).filter(Boolean));
  }

  // The notification toasts and the notification centre's entries, as their messages.
  async notifications() {
    return this.page.evaluate(() => [...document.querySelectorAll('.notifications-toasts .notification-list-item, .notifications-center .notification-list-item')]
      .map((item) => (item.getAttribute('aria-label') || item.textContent || '').trim()));
  }

  // The text of the integrated terminal that has focus (its accessible buffer).
  async terminalText() {
    return this.page.evaluate(() => {
      const rows = document.querySelectorAll('.terminal.xterm.focus .xterm-rows > div, .terminal-wrapper.active .xterm-rows > div');
      return [...rows].map((row) => row.textContent.replace(/\s+$/, '')).join('\n').replace(/\n+$/, '');
    });
  }

  // Waits until the focused terminal's text matches `pattern`, and returns the text.
  async waitForTerminalText(pattern, ms = kStepMs) {
    return waitFor(`the terminal to show ${pattern}`, async () => {
      const text = await this.terminalText();
      return pattern.test(text) ? text : null;
    }, ms);
  }

  // Waits until a notification's message matches `pattern`, and returns it.
  async waitForNotification(pattern, ms = kStepMs) {
    return waitFor(`a notification ${pattern}`, async () => (await this.notifications()).find((text) => pattern.test(text)), ms);
  }

  async typeText(text) {
    await this.page.keyboard.type(text);
  }

  async press(key) {
    await this.page.keyboard.press(key);
  }

  // Saves a PNG of the page under the screenshots folder and returns its path.
  async screenshot(label) {
    this.shots += 1;
    const file = path.join(environment.screenshots, `${this.name}-${String(this.shots).padStart(2, '0')}-${label}.png`);
    await this.page.screenshot({ path: file });
    return file;
  }

  // --- ending ------------------------------------------------------------------------------

  async close() {
    if (this.browser) await this.browser.close().catch(() => {});
    if (this.server && this.server.exitCode === null) {
      const exited = new Promise((resolve) => this.server.once('exit', resolve));
      try { process.kill(-this.server.pid, 'SIGTERM'); } catch { /* already gone */ }
      const timer = setTimeout(() => { try { process.kill(-this.server.pid, 'SIGKILL'); } catch { /* gone */ } }, 5000);
      await exited;
      clearTimeout(timer);
    }
    if (!process.env.ZEPBC_E2E_KEEP) fs.rmSync(this.base, { recursive: true, force: true });
  }
}

// Starts a VS Code with the extension installed, `workspace` written into its folder and
// `settings` over the quiet defaults (zepbc.path is the zepbc under test unless given).
async function startVsCode({ name, workspace = {}, settings = {} }) {
  requireEnvironment();
  const vscode = new VsCode(name);
  try {
    writeTree(vscode.workspace, workspace);
    vscode.writeSettings({ 'zepbc.path': environment.zepbc, ...settings });
    vscode.installExtension(environment.vsix);
    await vscode.startServer();
    await vscode.startBrowser();
    return vscode;
  } catch (error) {
    await vscode.close();
    throw error;
  }
}

// Runs the zepbc under test (for the results a test compares the editor's with).
function runZepbc(args, options = {}) {
  return spawnSync(environment.zepbc, args, { encoding: 'latin1', timeout: kStepMs, ...options });
}

module.exports = { startVsCode, runZepbc, waitFor, environment };
