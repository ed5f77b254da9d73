// The line settings of a download, as the COM Port Properties dialog offers them; the values
// are zepbc download's option values, the labels the dialog's.
'use strict';

const kLineFields = [
  { key: 'baud', flag: '--baud', label: 'Baud rate', choices: [
    ['115200', '115200'], ['57600', '57600'], ['38400', '38400'], ['19200', '19200'], ['9600', '9600']] },
  { key: 'dataBits', flag: '--data-bits', label: 'Data bits', choices: [['8', '8'], ['7', '7']] },
  { key: 'parity', flag: '--parity', label: 'Parity', choices: [['none', 'None'], ['odd', 'Odd'], ['even', 'Even']] },
  { key: 'flow', flag: '--flow', label: 'Flow control', choices: [
    ['none', 'None'], ['hardware', 'Hardware'], ['xon-xoff', 'Xon/Xoff']] },
  { key: 'ir', flag: '--ir', label: 'Via Serial IR Transceiver', choices: [[false, 'Off'], [true, 'On']] },
];

const kDefaultLineSettings = Object.fromEntries(kLineFields.map((field) => [field.key, field.choices[0][0]]));

// Stored settings from an older version or edited by hand keep only the values zepbc takes.
function normalizeLineSettings(stored) {
  const settings = { ...kDefaultLineSettings };
  for (const field of kLineFields) {
    const value = stored ? stored[field.key] : undefined;
    if (field.choices.some(([choice]) => choice === value)) settings[field.key] = value;
  }
  return settings;
}

function labelOf(field, value) {
  const choice = field.choices.find(([v]) => v === value);
  return choice ? choice[1] : String(value);
}

function fieldOf(key) {
  return kLineFields.find((field) => field.key === key);
}

// "115200 baud, 8 data bits, parity None, flow control None", and the IR transceiver when on.
function describeLineSettings(settings) {
  let text = `${settings.baud} baud, ${settings.dataBits} data bits, parity ${labelOf(fieldOf('parity'), settings.parity)}, ` +
    `flow control ${labelOf(fieldOf('flow'), settings.flow)}`;
  if (settings.ir) text += ', via serial IR transceiver';
  return text;
}

// The IR transceiver fixes the line (8 data bits, no parity, no flow control), so zepbc takes
// --ir without the others. `stopOnInputEnd`: closing zepbc's stdin stops the download as
// Ctrl+C does (how the extension's Cancel stops it on every platform).
function downloadArguments(devices, settings, file, { stopOnInputEnd = false } = {}) {
  const args = ['download'];
  if (stopOnInputEnd) args.push('--stop-on-input-end');
  for (const device of devices) args.push('--port', device);
  if (settings.ir) {
    args.push('--ir', '--baud', settings.baud);
  } else {
    for (const field of kLineFields) {
      if (field.key !== 'ir') args.push(field.flag, settings[field.key]);
    }
  }
  args.push('--', file);
  return args;
}

function monitorArguments(device, settings) {
  const args = ['monitor', '--port', device];
  for (const field of kLineFields) {
    if (field.key !== 'ir') args.push(field.flag, settings[field.key]);
  }
  return args;
}

module.exports = { kLineFields, kDefaultLineSettings, normalizeLineSettings, describeLineSettings, downloadArguments,
  monitorArguments, labelOf };
