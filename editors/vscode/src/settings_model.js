// The settings editor's document without VS Code: a program's NAME.ini and the changes made to
// it since it was saved, as `zepbc settings set KEY=VALUE` arguments. What the editor shows is
// always what zepbc makes of the saved file and those changes, and saving writes them with one
// `zepbc settings set`, so every byte comes from zepbc and no rule is repeated here.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

// `zepbc settings set FILE KEY=VALUE ...`; "--" keeps a file name starting with "-" a file.
function setArguments(file, changes) {
  return ['settings', 'set', '--', file, ...changes.map((change) => `${change.key}=${change.value}`)];
}

function getArguments(file) {
  return ['settings', 'get', '--json', '--', file];
}

function schemaArguments(target) {
  return ['settings', 'schema', '--json', '--target', target];
}

// The message zepbc gave, without its "zepbc settings set: " prefix.
function messageOf(result) {
  const text = (result.stderr || (result.error && result.error.message) || '').trim();
  return text.replace(/^zepbc settings \w+: /gm, '');
}

// A symbology's check box in the barcode grid stands with its Config dialog's rows
// (`barcode.1d.code_39`, `barcode.1d.code_39.verify_check_digit`); every other row with its dialog.
function sectionOf(entry) {
  const symbology = /^barcode\.(1d|2d)\.[^.]+/.exec(entry.key);
  return symbology ? symbology[0] : entry.dialogTitle;
}

// The rows the webview lays out, section by section (the dialogs), from the schema and the
// values: a setting the file does not hold is shown disabled, as its dialog is unavailable.
function viewOf(schema, values) {
  const byKey = new Map(values.values.map((row) => [row.key, row]));
  const sections = [];
  for (const entry of schema.settings) {
    let section = sections[sections.length - 1];
    if (!section || section.id !== sectionOf(entry)) {
      // A grid check box names its section until its dialog's rows follow.
      const title = entry.key === sectionOf(entry) ? `Barcode Settings: ${entry.label}` : entry.dialogTitle;
      section = { id: sectionOf(entry), title, rows: [], available: false };
      sections.push(section);
    } else if (section.rows.length === 1 && section.id === section.rows[0].key) {
      section.title = entry.dialogTitle;
    }
    // A button holds no value: it can be pressed wherever its section is available.
    const held = entry.kind === 'button' ? { value: null, editable: true } : byKey.get(entry.key);
    section.available = section.available || (held !== undefined && entry.kind !== 'button');
    section.rows.push({
      key: entry.key,
      group: entry.group,
      label: entry.label || entry.key,
      kind: entry.kind,
      items: entry.items || [],
      minimum: entry.minimum,
      maximum: entry.maximum,
      maxLength: entry.maxLength,
      value: held ? held.value : null,
      enabled: held ? held.editable : false,
      reason: held ? held.reason || '' : `not in the settings of this ${schema.target} file`,
    });
  }
  return { target: values.target, sections };
}

// A value as `settings set` takes it.
function valueText(row, value) {
  if (row.kind === 'check') return value ? 'on' : 'off';
  if (row.kind === 'choice') return String(row.items.indexOf(value) >= 0 ? row.items.indexOf(value) : value);
  return String(value);
}

class SettingsModel {
  // run(args) resolves to { code, stdout, stderr, error }.
  constructor(file, run) {
    this.file = file;
    this.run = run;
    this.changes = [];
    this.undone = [];
    this.folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zepbc-settings-'));
    this.workFile = path.join(this.folder, path.basename(file));
    this.saved = fs.readFileSync(file);
  }

  dispose() {
    fs.rmSync(this.folder, { recursive: true, force: true });
  }

  // The bytes the file would hold with `changes`, in the work file; the failure, if any.
  async apply(changes) {
    fs.writeFileSync(this.workFile, this.saved);
    if (changes.length === 0) return { ok: true, notes: '' };
    const result = await this.run(setArguments(this.workFile, changes));
    if (result.code !== 0) return { ok: false, message: messageOf(result) };
    return { ok: true, notes: messageOf(result) };
  }

  // The schema and values of the file as it stands with the changes.
  async view() {
    const applied = await this.apply(this.changes);
    if (!applied.ok) return { error: applied.message };
    const values = await this.run(getArguments(this.workFile));
    if (values.code !== 0) return { error: messageOf(values) };
    const parsed = JSON.parse(values.stdout);
    const schema = await this.run(schemaArguments(parsed.target));
    if (schema.code !== 0) return { error: messageOf(schema) };
    return viewOf(JSON.parse(schema.stdout), parsed);
  }

  // One change; refused (and not kept) when zepbc refuses it.
  async edit(key, value) {
    const change = { key, value: String(value) };
    const applied = await this.apply([...this.changes, change]);
    if (!applied.ok) return applied;
    this.changes.push(change);
    this.undone = [];
    return applied;
  }

  undo() {
    if (this.changes.length > 0) this.undone.push(this.changes.pop());
  }

  redo() {
    if (this.undone.length > 0) this.changes.push(this.undone.pop());
  }

  // Writes the changes into `target` (the file itself, or a copy for Save As) in one step.
  async save(target = this.file) {
    if (target !== this.file) fs.writeFileSync(target, this.saved);
    if (this.changes.length > 0) {
      const result = await this.run(setArguments(target, this.changes));
      if (result.code !== 0) throw new Error(messageOf(result));
    }
    if (target === this.file) {
      this.saved = fs.readFileSync(this.file);
      this.changes = [];
      this.undone = [];
    }
  }

  revert() {
    this.saved = fs.readFileSync(this.file);
    this.changes = [];
    this.undone = [];
  }

  // The file as another program (the IDE, zepbc settings set) left it: the editor then shows it
  // with the changes not saved yet, as Save would write them. False when its bytes are the
  // ones shown, or it cannot be read (gone for now: the last bytes stay).
  reloadIfChanged() {
    let bytes;
    try {
      bytes = fs.readFileSync(this.file);
    } catch {
      return false;
    }
    if (bytes.equals(this.saved)) return false;
    this.saved = bytes;
    return true;
  }

}

module.exports = { SettingsModel, viewOf, valueText, setArguments, getArguments, schemaArguments, messageOf };
