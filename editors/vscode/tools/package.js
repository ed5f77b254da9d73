// Packages the extension: the bundle, the icon and, for a platform's package, zepbc with the
// examples and templates beside it.
//   node tools/package.js                               the generic package (zepbc from PATH)
//   node tools/package.js generic linux-x64 win32-x64   each of them
// A platform whose executable has not been built is skipped with a notice (ZEPBC_REQUIRE_ALL=1
// makes that an error). The executables come from ZEPBC_BUILD_DIR (default build/) and
// ZEPBC_WINDOWS_BUILD_DIR (default build-windows/, made by scripts/build-windows.sh).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { bundle, extensionFolder } = require('./bundle');

const repository = path.join(extensionFolder, '..', '..');
const kStaged = ['bin', 'examples', 'templates'];

const kPlatforms = {
  'linux-x64': { buildDir: process.env.ZEPBC_BUILD_DIR || path.join(repository, 'build'), executable: 'zepbc',
    strip: 'strip' },
  'win32-x64': {
    buildDir: process.env.ZEPBC_WINDOWS_BUILD_DIR || path.join(repository, 'build-windows'),
    executable: 'zepbc.exe',
    strip: 'x86_64-w64-mingw32-strip',
  },
};

function packageName(target) {
  return target ? `tamsel-basic-${target}.vsix` : 'tamsel-basic.vsix';
}

function clearStaged() {
  for (const folder of kStaged) fs.rmSync(path.join(extensionFolder, folder), { recursive: true, force: true });
}

function stagePlatform(platform) {
  const executable = path.join(platform.buildDir, 'bin', platform.executable);
  if (!fs.existsSync(executable)) return executable;
  fs.mkdirSync(path.join(extensionFolder, 'bin'));
  fs.copyFileSync(executable, path.join(extensionFolder, 'bin', platform.executable));
  const packed = path.join(extensionFolder, 'bin', platform.executable);
  fs.chmodSync(packed, 0o755);
  // The build's debug information is no use to the extension's users and is most of its size.
  try {
    execFileSync(platform.strip, ['--strip-debug', packed]);
  } catch {
    console.log(`== ${platform.strip} is not available: ${platform.executable} is packed with its debug information`);
  }
  for (const kind of ['examples', 'templates']) {
    fs.cpSync(path.join(repository, kind), path.join(extensionFolder, kind), { recursive: true,
      filter: (source) => fs.statSync(source).isDirectory() || /\.(bas|ini)$/i.test(source) });
  }
  return undefined;
}

function vsce(target) {
  const args = [path.join(extensionFolder, 'node_modules', '@vscode', 'vsce', 'vsce'), 'package', '--no-dependencies',
    '--allow-missing-repository',
    // The README's screenshots are in the package (media/); VS Code shows them from there.
    '--no-rewrite-relative-links', '--out', packageName(target)];
  if (target) args.push('--target', target);
  execFileSync(process.execPath, args, { cwd: extensionFolder, stdio: 'inherit' });
}

async function main(targets) {
  await bundle();
  fs.mkdirSync(path.join(extensionFolder, 'images'), { recursive: true });
  fs.copyFileSync(path.join(repository, 'packaging', 'icons', 'zepbc-ide-128.png'),
    path.join(extensionFolder, 'images', 'icon.png'));
  let missing = 0;
  try {
    for (const name of targets.length ? targets : ['generic']) {
      const target = name === 'generic' ? undefined : name;
      clearStaged();
      if (target) {
        const platform = kPlatforms[target];
        if (!platform) throw new Error(`unknown target ${target} (known: ${Object.keys(kPlatforms).join(', ')})`);
        const absent = stagePlatform(platform);
        if (absent) {
          console.log(`== ${packageName(target)}: skipped, ${absent} has not been built`);
          missing += 1;
          continue;
        }
      }
      vsce(target);
    }
  } finally {
    clearStaged();
  }
  if (missing && process.env.ZEPBC_REQUIRE_ALL === '1') process.exitCode = 1;
}

main(process.argv.slice(2)).catch((error) => {
  console.error(error.message);
  process.exitCode = 1;
});
