// Loads the extension's modules from src/ against a fake `vscode` (and, when given, a fake
// language client or other module), each time afresh. The fakes stay in place after loading,
// since the extension requires some modules only when it activates.
'use strict';

const Module = require('node:module');
const path = require('node:path');

const kSource = path.join(__dirname, '..', '..', 'src');
const originalLoad = Module._load;
let currentFakes = {};

Module._load = function (request, ...rest) {
  return request in currentFakes ? currentFakes[request] : originalLoad.call(this, request, ...rest);
};

function loadWith(fakes, moduleName) {
  currentFakes = fakes;
  for (const cached of Object.keys(require.cache)) {
    if (cached.startsWith(kSource)) delete require.cache[cached];
  }
  return require(path.join(kSource, moduleName));
}

// The zepbc this checkout built, for the tests that run the real one.
const kBuiltZepbc = process.env.ZEPBC || path.join(__dirname, '..', '..', '..', '..', 'build', 'bin', 'zepbc');

module.exports = { loadWith, kBuiltZepbc };
