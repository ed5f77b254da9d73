// Reading what zepbc prints: the gcc form of its diagnostics, the port list, the template
// list and the download's table of ports.
'use strict';

const manifest = require('../package.json');

// `FILE:LINE: error: MESSAGE`, read as the build tasks' problem matcher reads it; FILE may hold
// colons itself (C:\programs\prog.bas).
const kGccLine = new RegExp(manifest.contributes.problemMatchers[0].pattern.regexp);

function parseGccDiagnostics(text) {
  const found = [];
  for (const line of text.split(/\r?\n/)) {
    const match = kGccLine.exec(line);
    if (match) found.push({ file: match[1], line: Number(match[2]), severity: match[3], message: match[4] });
  }
  return found;
}

// Lines of a word or path, two or more blanks, then what describes it (optional).
function parseColumns(text) {
  const rows = [];
  for (const line of text.split(/\r?\n/)) {
    const trimmed = line.trim();
    if (!trimmed) continue;
    const gap = /\s{2,}/.exec(trimmed);
    rows.push(gap ? { name: trimmed.slice(0, gap.index), description: trimmed.slice(gap.index + gap[0].length) }
      : { name: trimmed, description: '' });
  }
  return rows;
}

// `zepbc ports`: one device a line, with its maker, product and serial number when known.
function parsePorts(text) {
  return parseColumns(text).map(({ name, description }) => ({ device: name, description }));
}

// `zepbc new --list`: one template a line with what its program does.
function parseTemplates(text) {
  return parseColumns(text).map(({ name, description }) => ({ name, description }));
}

// The table a download to several ports prints on stdout:
//   PORT          RESULT     SUCCEEDED  FAILED
//   /dev/ttyUSB0  succeeded  1          0
function parseDownloadTable(text) {
  const lines = text.split(/\r?\n/).filter((line) => line.trim());
  const header = lines.findIndex((line) => /^PORT\s+RESULT\b/.test(line));
  if (header < 0) return [];
  return lines.slice(header + 1).map((line) => {
    const [port, result, succeeded, failed] = line.trim().split(/\s+/);
    return { port, result, succeeded: Number(succeeded), failed: Number(failed) };
  });
}

// The lines of stderr that belong to one port (`/dev/ttyUSB1: Error: ...`), without the prefix.
function messagesOfPort(stderr, port) {
  const prefix = `${port}: `;
  return stderr.split(/\r?\n/).filter((line) => line.startsWith(prefix)).map((line) => line.slice(prefix.length));
}

// `zepbc settings get FILE target`: "target=Cedar".
function parseTargetName(text) {
  const match = /^target=(\w+)\r?$/m.exec(text);
  return match ? match[1].toLowerCase() : undefined;
}

module.exports = {
  parseGccDiagnostics,
  parsePorts,
  parseTemplates,
  parseDownloadTable,
  messagesOfPort,
  parseTargetName,
};
