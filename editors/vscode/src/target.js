// The target terminal of the active program in the status bar (from NAME.ini, else the
// zepbc.target setting) and Select Target Terminal, which changes it through zepbc as the IDE's
// Target dialog does.
'use strict';

const vscode = require('vscode');
const fs = require('node:fs');
const path = require('node:path');
const { parseTargetName } = require('./zepbc_output');
const { activeProgramDocument, siblingPath } = require('./programs');
const manifest = require('../package.json');

// The models are the zepbc.target setting's choices; '' stands for zepbc's default.
const kTargets = manifest.contributes.configuration.properties['zepbc.target'].enum.filter(Boolean);
const kDefaultTarget = 'birch';
const kEditSettingsLabel = '$(settings-gear) Edit Terminal Settings...';

function displayName(target) {
  return target.charAt(0).toUpperCase() + target.slice(1);
}

// As the IDE's Target dialog: an existing settings file keeps its other settings and its
// barcode settings start again from the new model's defaults; a new one gets the defaults.
function targetChangeArguments(settingsFile, target, exists) {
  return exists ? ['settings', 'set', '--', settingsFile, `target=${displayName(target)}`]
    : ['settings', 'init', '--target', target, '--', settingsFile];
}

class TargetStatus {
  constructor(host) {
    this.host = host;
    this.item = vscode.window.createStatusBarItem('zepbc.target', vscode.StatusBarAlignment.Right, 100);
    this.item.name = 'Target Terminal';
    this.item.command = 'zepbc.selectTarget';
    this.generation = 0;
  }

  dispose() {
    this.item.dispose();
  }

  // What the active program is compiled for, and where that comes from.
  async targetOf(document) {
    if (document && !document.isUntitled) {
      const settingsFile = siblingPath(document.uri.fsPath, '.ini');
      if (fs.existsSync(settingsFile)) {
        const shown = await this.host.run(['settings', 'get', '--', settingsFile, 'target'], { quiet: true });
        const target = shown.code === 0 ? parseTargetName(shown.stdout) : undefined;
        if (target) return { target, source: path.basename(settingsFile), settingsFile };
      }
    }
    const configured = vscode.workspace.getConfiguration('zepbc').get('target', '');
    return { target: configured || kDefaultTarget, source: configured ? 'the zepbc.target setting' : 'the default' };
  }

  async update() {
    const generation = ++this.generation;
    const document = activeProgramDocument();
    if (!document) {
      this.item.hide();
      return undefined;
    }
    const found = await this.targetOf(document);
    // A later update (another editor came to the front meanwhile) wins.
    if (generation !== this.generation) return found;
    this.item.text = `$(device-mobile) ${displayName(found.target)}`;
    this.item.tooltip = `Target terminal, from ${found.source}: click to select another`;
    this.item.show();
    return found;
  }

  async select() {
    const document = activeProgramDocument();
    const current = await this.targetOf(document);
    const items = kTargets.map((target) => ({ label: displayName(target), target,
      description: target === current.target ? 'current' : '' }));
    // The target item leads to the program's other settings too, once it has a settings file.
    if (current.settingsFile) items.push({ label: kEditSettingsLabel, description: path.basename(current.settingsFile) });
    const picked = await vscode.window.showQuickPick(items, { title: 'Target Tamsel Terminal',
      placeHolder: `Target terminal (now ${displayName(current.target)}, from ${current.source})` });
    if (!picked) return undefined;
    if (!picked.target) {
      await vscode.commands.executeCommand('zepbc.editSettings', document.uri);
      return undefined;
    }
    if (document && !document.isUntitled) {
      const settingsFile = siblingPath(document.uri.fsPath, '.ini');
      const result = await this.host.run(targetChangeArguments(settingsFile, picked.target, fs.existsSync(settingsFile)));
      if (result.error) return undefined;
      if (result.code !== 0) {
        vscode.window.showErrorMessage(result.stderr.trim() || `zepbc settings ended with status ${result.code}.`);
        return undefined;
      }
    } else {
      await vscode.workspace.getConfiguration('zepbc').update('target', picked.target, vscode.ConfigurationTarget.Global);
    }
    await this.update();
    return picked.target;
  }
}

module.exports = { TargetStatus, kTargets, kDefaultTarget, kEditSettingsLabel, displayName, targetChangeArguments };
