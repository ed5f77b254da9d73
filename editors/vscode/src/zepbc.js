// Which zepbc runs and how it is run. Every rule of the language, the settings files and the
// download lives in zepbc; the extension only calls it and shows what it says.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const childProcess = require('node:child_process');

function pathsOf(platform) {
  return platform === 'win32' ? path.win32 : path.posix;
}

function executableName(platform) {
  return platform === 'win32' ? 'zepbc.exe' : 'zepbc';
}

// An empty zepbc.path means the executable packed into the platform's package (bin/), and
// for the generic package, which has none, the one on PATH.
function resolveExecutable(configured, extensionPath, platform = process.platform, exists = fs.existsSync) {
  if (configured) return configured;
  const bundled = pathsOf(platform).join(extensionPath, 'bin', executableName(platform));
  return exists(bundled) ? bundled : executableName(platform);
}

// Where the examples and templates are: packed beside the extension, else installed with zepbc
// (PREFIX/bin/zepbc has PREFIX/share/zepbc/KIND), else the source tree of a build folder
// (build/bin/zepbc).
function dataFolderCandidates(kind, extensionPath, executable, platform = process.platform) {
  const p = pathsOf(platform);
  const candidates = [p.join(extensionPath, kind)];
  if (p.isAbsolute(executable)) {
    const bin = p.dirname(executable);
    candidates.push(p.join(bin, '..', 'share', 'zepbc', kind), p.join(bin, '..', '..', kind));
  }
  return candidates;
}

function findDataFolder(kind, extensionPath, executable, isDirectory = isDirectoryOnDisk) {
  return dataFolderCandidates(kind, extensionPath, executable).find(isDirectory);
}

function isDirectoryOnDisk(folder) {
  try {
    return fs.statSync(folder).isDirectory();
  } catch {
    return false;
  }
}

// How long a cancelled run may take to end itself before it is killed.
const kCancelKillAfterMs = 5000;

// Runs zepbc to its end. `cancel` (optional) is called with a function that stops the run the
// way Ctrl+C does: it closes zepbc's stdin, which a command given --stop-on-input-end takes as
// Ctrl+C, on Windows as on Linux (where a program cannot send Ctrl+C to a child), so that zepbc
// ends cleanly (a download empties and closes its ports). A run that has not ended
// `killAfterMs` later is killed.
function run(executable, args, { cwd, cancel, onStderr, killAfterMs = kCancelKillAfterMs } = {}) {
  return new Promise((resolve) => {
    let child;
    try {
      child = childProcess.spawn(executable, args, { cwd, windowsHide: true, stdio: ['pipe', 'pipe', 'pipe'] });
    } catch (error) {
      resolve({ code: null, signal: null, stdout: '', stderr: '', error });
      return;
    }
    const stdout = [];
    const stderr = [];
    let failure;
    child.stdout.on('data', (chunk) => stdout.push(chunk));
    child.stderr.on('data', (chunk) => {
      stderr.push(chunk);
      if (onStderr) onStderr(chunk.toString('utf8'));
    });
    child.on('error', (error) => {
      failure = error;
    });
    // zepbc may end before its stdin is closed: a pipe that is gone is no failure of the run.
    child.stdin.on('error', () => {});
    let killer;
    child.on('close', (code, signal) => {
      clearTimeout(killer);
      resolve({
        code,
        signal,
        stdout: Buffer.concat(stdout).toString('utf8'),
        stderr: Buffer.concat(stderr).toString('utf8'),
        error: failure,
      });
    });
    if (cancel) {
      cancel(() => {
        if (killer || child.exitCode !== null || child.signalCode !== null) return;
        child.stdin.end();
        killer = setTimeout(() => child.kill(), killAfterMs);
      });
    }
  });
}

module.exports = { executableName, resolveExecutable, dataFolderCandidates, findDataFolder, run };
