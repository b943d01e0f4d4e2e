// quintarel built to WebAssembly, run under Node, against the native build:
// for the same words on the same pictures, the same standard output, error
// output, exit status and written files, byte for byte.
//   node cli_matches_native.mjs NATIVE-QUINTAREL WASM-QUINTAREL.js REPO BMP-SUITE SCRATCH
// Exits 77 (skipped) while the WebAssembly build is not there (make web),
// unless QUINTAREL_WEB_TESTS=required.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { png, pngKinds } from './png_fixtures.mjs';

const [native, wasm, repo, bmpSuite, scratch] = process.argv.slice(2);
if (!existsSync(wasm)) {
  console.log(`SKIPPED: no WebAssembly quintarel at ${wasm} (make web builds it)`);
  process.exit(process.env.QUINTAREL_WEB_TESTS === 'required' ? 1 : 77);
}

rmSync(scratch, { recursive: true, force: true });
mkdirSync(scratch, { recursive: true });
const pngs = pngKinds.map(({ name, type, depth }) => {
  const file = join(scratch, `${name}.png`);
  writeFileSync(file, png(type, depth));
  return file;
});
const suite = (folder) =>
  readdirSync(join(bmpSuite, folder))
    .filter((name) => name.endsWith('.bmp'))
    .sort()
    .map((name) => join(bmpSuite, folder, name));
const bitmaps = [...suite('g'), ...suite('q'), ...suite('b')];
const sprite = join(repo, 'samples/sprite.bmp');
const spritePng = join(repo, 'samples/sprite.png');
const out = (name) => join(scratch, name);
// Animations: a GIF (giflib) and an animated PNG, listed frame by frame.
const roll = join(repo, 'samples/roll.gif');
const apng = join(repo, 'common/picture_input/apng/tests/data/palette.png');

// Words, and the files they write (compared after each side's run).
const cases = [
  { words: ['direct', '--no-sprite', ...bitmaps, ...pngs] },
  { words: ['indexed', '--no-sprite', '--reduce', '64', ...bitmaps, ...pngs] },
  { words: ['info', ...bitmaps, ...pngs] },
  { words: ['direct', '--transparent-as', 'clear', roll, apng] },
  { words: ['info', roll, apng] },
  { words: ['direct', '--no-sprite', '--tile', '3x2', '--frame', '1-2', apng] },
  { words: ['direct', sprite] },
  { words: ['direct', '--decimal', '--white-transparent', spritePng] },
  { words: ['direct', '--black-transparent', '--transparent-as', 'white', ...pngs] },
  { words: ['indexed', sprite] },
  { words: ['indexed', '--reduce', '4096', '--reduce', '512', '--addend', '+3', '--decimal', spritePng] },
  { words: ['indexed', '--palette', spritePng, '--transparent-as', 'black', sprite] },
  { words: ['indexed', '--addend', '250', sprite] },
  { words: ['indexed', '--addend', 'x1', sprite] },
  { words: ['palette', '--reduce', '512', sprite, '-o', out('sprite.pal')], files: ['sprite.pal'] },
  { words: ['export', '--reduce', '64', sprite, '-o', out('sprite64.png')], files: ['sprite64.png'] },
  { words: ['export', spritePng, '-o', out('sprite.bmp')], files: ['sprite.bmp'] },
  { words: ['direct', sprite, '-o', out('sprite.rtf')], files: ['sprite.rtf'] },
  { words: ['indexed', '--reduce', '64', sprite, '-o', out('indexed.txt')], files: ['indexed.txt'] },
  { words: ['decode', out('indexed.txt'), '-o', out('decoded.png')], files: ['decoded.png'], after: 15 },
  { words: ['decode', '--transparent', out('sprite.rtf'), '-o', out('decoded.png')], files: ['decoded.png'], after: 14 },
  { words: ['decode', join(repo, 'samples/sprite.bmp')] },
  { words: ['direct', join(repo, 'README.md')] },
  { words: ['direct', join(scratch, 'missing.bmp')] },
  { words: ['indexed', '--reduce', '7', sprite] },
  { words: ['bogus'] },
  { words: ['--help'] },
  { words: ['--help'], env: { LANG: 'ja_JP.UTF-8' } },
  { words: ['direct', sprite.replace('.bmp', '.ico'), join(repo, 'README.md')], env: { LANG: 'ja_JP.UTF-8' } },
];

function runSide(command, words, env) {
  const result = spawnSync(command[0], [...command.slice(1), ...words], {
    env: { PATH: process.env.PATH, LANG: 'C', ...env },
    maxBuffer: 1 << 30,
  });
  return { status: result.status, out: result.stdout, err: result.stderr };
}

let failures = 0;
const nativeCommand = [native];
const wasmCommand = [process.execPath, '--no-experimental-fetch', wasm];
const outputs = {};
cases.forEach((c, index) => {
  const sides = {};
  for (const [side, command] of [['native', nativeCommand], ['wasm', wasmCommand]]) {
    // A decode reads what the same side wrote before it.
    if (c.after !== undefined) {
      for (const [name, bytes] of Object.entries(outputs[c.after][side])) writeFileSync(out(name), bytes);
    }
    for (const name of c.files ?? []) rmSync(out(name), { force: true });
    const result = runSide(command, c.words, c.env);
    result.files = Object.fromEntries(
      (c.files ?? []).map((name) => [name, existsSync(out(name)) ? readFileSync(out(name)) : null]));
    sides[side] = result;
  }
  outputs[index] = { native: sides.native.files, wasm: sides.wasm.files };
  const label = `quintarel ${c.words.slice(0, 3).join(' ')}${c.words.length > 3 ? ' ...' : ''}`;
  const differences = [];
  if (sides.native.status !== sides.wasm.status) differences.push(`status ${sides.native.status} vs ${sides.wasm.status}`);
  if (!sides.native.out.equals(sides.wasm.out)) differences.push('standard output');
  if (!sides.native.err.equals(sides.wasm.err)) {
    differences.push(`error output:\n  native: ${sides.native.err}\n  wasm:   ${sides.wasm.err}`);
  }
  for (const name of c.files ?? []) {
    const [a, b] = [sides.native.files[name], sides.wasm.files[name]];
    if (a === null || b === null || !a.equals(b)) differences.push(`file ${name}`);
  }
  if (differences.length) {
    failures++;
    console.log(`DIFFERS  ${label}: ${differences.join('; ')}`);
  } else {
    console.log(`same     ${label} (status ${sides.native.status}, ${sides.native.out.length} bytes out)`);
  }
});
process.exit(failures ? 1 : 0);
