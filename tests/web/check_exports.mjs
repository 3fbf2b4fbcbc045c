// Checks that each bot plug-in (a WebAssembly side module) exports the
// function bot_move and nothing else of its own: only what the side-module
// format itself adds may stand beside it. A helper left visible would be
// one more name for the game's loader to trip over.
//
//   node check_exports.mjs PLUGIN.wasm...
// Prints one line per file; exits 1 when any file fails.
import { readFileSync } from 'node:fs';
import path from 'node:path';

// What the toolchain adds to every side module: its relocation and
// constructor entries and the handle of the module itself.
const FORMAT_EXPORTS = new Set([
  '__wasm_apply_data_relocs',
  '__wasm_call_ctors',
  '__post_instantiate',
  '__dso_handle',
]);

function problems(file) {
  let module;
  try {
    module = new WebAssembly.Module(readFileSync(file));
  } catch (error) {
    return [`is not a WebAssembly module (${error.message})`];
  }
  const exports = WebAssembly.Module.exports(module);
  const found = [];
  const botMove = exports.find((e) => e.name === 'bot_move');
  if (!botMove) found.push('does not export bot_move');
  else if (botMove.kind !== 'function') found.push(`exports bot_move as a ${botMove.kind}, not a function`);
  for (const e of exports) {
    if (e.name !== 'bot_move' && !FORMAT_EXPORTS.has(e.name)) found.push(`exports ${e.name} (${e.kind})`);
  }
  return found;
}

const files = process.argv.slice(2);
if (files.length === 0) {
  console.error('usage: node check_exports.mjs PLUGIN.wasm...');
  process.exit(2);
}
let failed = false;
for (const file of files) {
  const found = problems(file);
  if (found.length === 0) {
    console.log(`${path.basename(file)}: bot_move only`);
  } else {
    failed = true;
    for (const problem of found) console.log(`${path.basename(file)} ${problem}`);
  }
}
process.exit(failed ? 1 : 0);
