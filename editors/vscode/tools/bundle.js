// Bundles src/ into one file, dist/extension.js, so that the package carries no node_modules.
// `vscode` is the editor's own module; settings_editor.js may not exist yet in a checkout
// (src/extension.js guards its require), and esbuild leaves a require it cannot resolve inside
// a try block to run time.
'use strict';

const esbuild = require('esbuild');
const path = require('node:path');

const extensionFolder = path.join(__dirname, '..');

function bundle({ minify = true } = {}) {
  return esbuild.build({
    absWorkingDir: extensionFolder,
    entryPoints: ['src/extension.js'],
    bundle: true,
    outfile: 'dist/extension.js',
    platform: 'node',
    format: 'cjs',
    target: 'node18',
    external: ['vscode'],
    minify,
    sourcemap: false,
    logLevel: 'warning',
  });
}

module.exports = { bundle, extensionFolder };

if (require.main === module) {
  bundle().catch(() => {
    process.exitCode = 1;
  });
}
