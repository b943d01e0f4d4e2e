// The sprite-set view in Debian's Chromium, held to native quintarel: for a
// table of option sets over real RGBA sheets (anti-aliased edges, an empty
// cell, a mirrored cell), the .zip the page gives holds exactly the files
// quintarel --out-dir writes (and the palette file), byte for byte; a
// picture's failure is shown beside it as quintarel words it; the cells are
// drawn over the preview.
//   node sprites_test.mjs NATIVE-QUINTAREL SITE SCRATCH [SCREENSHOTS-FOLDER]
// Exits 77 (skipped) without Chromium, the npm packages or the built page.
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { rgbaPng } from './png_fixtures.mjs';
import { missing, startPage } from './page_session.mjs';

const [given, site, scratch, shots] = process.argv.slice(2);
const native = resolve(given);
const why = missing(site, fileURLToPath(new URL('.', import.meta.url)));
if (why) {
  console.log(`SKIPPED: ${why}`);
  process.exit(process.env.QUINTAREL_WEB_TESTS === 'required' ? 1 : 77);
}
rmSync(scratch, { recursive: true, force: true });
const pictures = join(scratch, 'pictures');
mkdirSync(join(pictures, 'more'), { recursive: true });
if (shots) mkdirSync(shots, { recursive: true });

// A sheet of 3 x 2 cells of 16 x 16 with a margin of 1 and a spacing of 2,
// one more column at the right than a cell needs: round sprites with soft
// (anti-aliased) alpha edges, a black outline and a white highlight, and
// random colours under alpha 0. Cell 4 is empty; cell 5 mirrors cell 0.
function sheet(hue) {
  let seed = hue + 7;
  const random = () => {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    return seed >>> 24;
  };
  const cellAt = (x, y) => {
    const column = Math.floor((x - 1) / 18);
    const row = Math.floor((y - 1) / 18);
    const cx = (x - 1) % 18;
    const cy = (y - 1) % 18;
    if (x < 1 || y < 1 || column > 2 || row > 1 || cx >= 16 || cy >= 16) return null;
    return { cell: row * 3 + column, cx, cy };
  };
  return rgbaPng(56, 37, (x, y) => {
    const found = cellAt(x, y);
    const under = [random(), random(), random(), 0];
    if (!found || found.cell === 4) return under;
    const cx = found.cell === 5 ? 15 - found.cx : found.cx;
    const { cell, cy } = found;
    const radius = 4 + (cell === 5 ? 0 : cell);
    const distance = Math.hypot(cx - 6.5, cy - 7.5);
    const alpha = Math.round(Math.max(0, Math.min(1, radius + 0.5 - distance)) * 255);
    if (alpha === 0) return under;
    if (distance > radius - 1) return [0, 0, 0, alpha];
    if (Math.hypot(cx - 5, cy - 6) < 1.5) return [255, 255, 255, 255];
    return [(hue + 40 * cell) % 256, (cx * 16) % 256, (cy * 16) % 256, 255];
  });
}
writeFileSync(join(pictures, 'hero.png'), sheet(200));
writeFileSync(join(pictures, 'more', 'slime.png'), sheet(90));
// More than 256 colours, for the census overflow.
writeFileSync(join(pictures, 'noise.png'), rgbaPng(24, 16, (x, y) => [x * 10, y * 15, (x * y) % 256, 255]));
// A palette that lacks most of the sheet's colours.
writeFileSync(join(pictures, 'few.gpl'), 'GIMP Palette\nName: few\n#\n  0   0   0\t\n255 255 255\t\n');

function quintarel(words, cwd) {
  const result = spawnSync(native, words, { cwd, env: { PATH: process.env.PATH, LANG: 'ja_JP.UTF-8' } });
  return { status: result.status, err: result.stderr.toString() };
}
// Every file under a folder, by its path in it.
function filesUnder(folder, base = folder, into = {}) {
  for (const name of readdirSync(folder).sort()) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) filesUnder(path, base, into);
    else into[path.slice(base.length + 1)] = readFileSync(path);
  }
  return into;
}
// The files of a .zip as Python's zipfile reads them (and checks their CRCs).
function unzip(path) {
  const script = 'import base64,json,sys,zipfile\nz=zipfile.ZipFile(sys.argv[1])\nbad=z.testzip()\n'
    + 'assert bad is None, bad\nprint(json.dumps({n: base64.b64encode(z.read(n)).decode() for n in z.namelist()}))';
  const result = spawnSync('python3', ['-c', script, path]);
  if (result.status !== 0) throw new Error(`not a good zip: ${result.stderr}`);
  return Object.fromEntries(Object.entries(JSON.parse(result.stdout)).map(([name, data]) => [name, Buffer.from(data, 'base64')]));
}

const { page, open, errors, close } = await startPage(site);
const results = [];
async function check(name, body) {
  try {
    await body();
    results.push({ name, ok: true });
  } catch (error) {
    results.push({ name, ok: false, why: String(error.message ?? error).split('\n')[0] });
    console.log(`FAILS ${name}: ${results.at(-1).why}`);
  }
}
function sameFiles(actual, expected) {
  const names = (files) => Object.keys(files).sort().join(' ');
  if (names(actual) !== names(expected)) throw new Error(`files: page ${names(actual)}; quintarel ${names(expected)}`);
  for (const name of Object.keys(expected)) {
    if (!Buffer.from(actual[name]).equals(expected[name])) {
      throw new Error(`${name} differs: ${actual[name].length} bytes, quintarel ${expected[name].length}`);
    }
  }
}

const view = page.locator('[data-view="sprites"]');
const idle = () => page.locator('[data-view="sprites"]:not([data-busy])').waitFor();
// Sets the view's controls: each name a data-set control, a value for a
// field or list, true or false for a box; the rest as the view starts.
async function setOptions(options) {
  const all = { command: 'indexed', transparentAs: '', alphaCut: '', hex: true, sprite: true, white: false, black: false,
    rtf: false, keepFolders: false, export: false, frame: '', pad: false, tileWidth: '', tileHeight: '', margin: '', spacing: '',
    skipEmpty: false, unique: false, flips: '', map: false, reduce: '', colours: '', dither: '', addend: '',
    paletteFrom: '', paletteKind: 'gpl', nearest: false, ...options };
  await view.locator(`[data-set="command"][value="${all.command}"]`).check();
  for (const [name, value] of Object.entries(all)) {
    if (name === 'command') continue;
    const control = view.locator(`[data-set="${name}"]`);
    if (await control.isDisabled()) continue;
    if (typeof value === 'boolean') await control.setChecked(value);
    else if (await control.evaluate((element) => element.tagName === 'SELECT')) await control.selectOption(value);
    else await control.fill(value);
  }
}
// Pictures by the file chooser, and a picture in more/ by choosing that folder.
async function givePictures(paths) {
  await view.locator('[data-action="remove-all"]').click();
  const files = paths.filter((path) => !path.startsWith('more/'));
  if (files.length) await view.locator('[data-role="set-files"]').setInputFiles(files.map((path) => join(pictures, path)));
  await idle();
  if (files.length < paths.length) await view.locator('[data-role="set-folder"]').setInputFiles(join(pictures, 'more'));
  await idle();
}
// Runs the set's commands; resolves once the view says what they made.
async function ran() {
  await view.locator('[data-role="set-summary"]').evaluate((summary) => { summary.textContent = ''; });
  await view.locator('[data-action="run"]').click();
  await page.locator('[data-view="sprites"]:not([data-busy]) [data-role="set-summary"]:not(:empty)').waitFor();
}
async function runAndSave() {
  await ran();
  if (await view.locator('[data-action="zip"]').isDisabled()) {
    throw new Error(`no files: ${await view.locator('[data-role="set-messages"]').textContent()}`);
  }
  const [saved] = await Promise.all([page.waitForEvent('download'), view.locator('[data-action="zip"]').click()]);
  if (saved.suggestedFilename() !== 'listings.zip') throw new Error(`saved as ${saved.suggestedFilename()}`);
  return unzip(await saved.path());
}
// quintarel's files for the same commands, run in the pictures' folder.
function nativeFiles(name, runs) {
  const out = join(scratch, name);
  rmSync(out, { recursive: true, force: true });
  mkdirSync(join(out, 'out'), { recursive: true });
  const palette = join(out, 'palette');
  mkdirSync(palette);
  for (const words of runs) {
    quintarel(words.map((word) => word.replace(/^@out/, join(out, 'out')).replace(/^@palette\//, `${palette}/`)), pictures);
  }
  return { ...filesUnder(palette), ...filesUnder(join(out, 'out')) };
}

const cut = ['--tile', '16x16', '--margin', '1', '--spacing', '2'];
const cells = { tileWidth: '16', tileHeight: '16', margin: '1', spacing: '2' };
const zipTable = [
  ['indexed, clear, alpha cut, cells, skip empty, one palette of 48 made from the set, nearest, pictures exported',
    ['hero.png', 'more/slime.png'],
    { transparentAs: 'clear', alphaCut: '128', ...cells, skipEmpty: true, colours: '48', paletteFrom: 'set', nearest: true,
      export: true },
    [['palette', '--transparent-as', 'clear', '--alpha-cut', '128', '--colours', '48', ...cut, '--skip-empty',
      'hero.png', 'more/slime.png', '-o', '@palette/palette.gpl'],
    ['indexed', '--transparent-as', 'clear', '--alpha-cut', '128', '--colours', '48', '--palette', '@palette/palette.gpl',
      '--nearest', ...cut, '--skip-empty', '--out-dir', '@out', 'hero.png', 'more/slime.png'],
    ...['hero', 'more/slime'].map((name) => ['export', '--transparent-as', 'clear', '--alpha-cut', '128', '--colours', '48',
      '--palette', '@palette/palette.gpl', '--nearest', `${name}.png`, '-o', `@out/${name.replace('more/', '')}.png`])]],
  ['direct, clear, unique cells with mirrors, tile maps, decimal',
    ['hero.png'],
    { command: 'direct', transparentAs: 'clear', hex: false, ...cells, unique: true, flips: 'h', map: true },
    [['direct', '--transparent-as', 'clear', '--decimal', ...cut, '--unique', '--flips', 'h', '--map', '-',
      '--out-dir', '@out', 'hero.png']]],
  ['indexed, colour budget with diffusion, padded, RTF, kept folders, addend',
    ['hero.png', 'more/slime.png'],
    { transparentAs: 'clear', alphaCut: '64', colours: '12', dither: 'diffusion', pad: true, rtf: true, keepFolders: true,
      addend: '16' },
    [['indexed', '--transparent-as', 'clear', '--alpha-cut', '64', '--colours', '12', '--dither', 'diffusion',
      '--addend', '16', '--pad', '--keep-folders', '--out-dir', '@out', '--rtf', 'hero.png', 'more/slime.png']]],
  ['palette alone, reduced to 512, as .pal',
    ['hero.png', 'more/slime.png'],
    { command: 'palette', transparentAs: 'white', reduce: '512', paletteKind: 'pal', ...cells },
    [['palette', '--transparent-as', 'white', '--reduce', '512', ...cut, 'hero.png', 'more/slime.png',
      '-o', '@palette/palette.pal']]],
];

await open('sprites');
for (const [name, given, options, runs] of zipTable) {
  await check(`zip equals quintarel's files: ${name}`, async () => {
    await givePictures(given);
    await setOptions(options);
    sameFiles(await runAndSave(), nativeFiles(`case-${zipTable.findIndex((row) => row[0] === name)}`, runs));
  });
}

await check('the cells are drawn over the preview, the skipped ones counted once listed', async () => {
  await givePictures(['hero.png']);
  await setOptions({ transparentAs: 'clear', ...cells, skipEmpty: true });
  const item = view.locator('li[data-picture="hero.png"]');
  const cellsShown = await item.locator('canvas').getAttribute('data-cells');
  if (cellsShown !== '3x2') throw new Error(`cells ${cellsShown}`);
  // A clear pixel is see-through in the preview, a drawn one opaque; read as
  // they are (alpha ignored) every pixel is opaque. The preview follows the option.
  const alphas = () => item.locator('canvas').evaluate((canvas) => {
    const context = canvas.getContext('2d');
    const scale = canvas.width / 56;
    const at = (x, y) => context.getImageData(Math.floor((x + 0.5) * scale), Math.floor((y + 0.5) * scale), 1, 1).data[3];
    return [at(0, 0), at(1 + 6, 1 + 7)].join();
  });
  for (const [as, expected] of [['', '255,255'], ['clear', '0,255']]) {
    await view.locator('[data-set="transparentAs"]').selectOption(as);
    await page.locator('[data-view="sprites"]:not([data-previewing])').waitFor();
    if ((await alphas()) !== expected) throw new Error(`alphas ${await alphas()} read ${as || 'as they are'}`);
  }
  await runAndSave();
  const facts = await item.locator('.facts').textContent();
  if (facts !== '56 x 37, 3 x 2 セル, 1 個の空のセルを飛ばしました') throw new Error(`facts ${JSON.stringify(facts)}`);
  if (shots) {
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.screenshot({ path: join(shots, 'web-sprites.png') });
    await page.setViewportSize({ width: 390, height: 844 });
    const widths = await page.evaluate(() => [document.documentElement.scrollWidth,
      ...[...document.querySelectorAll('[data-view="sprites"] *')].filter((element) => element.getClientRects().length > 0)
        .map((element) => element.getBoundingClientRect().right)]);
    if (Math.max(...widths) > 390.5) throw new Error(`${Math.max(...widths).toFixed(0)} px wide at 390`);
    await page.screenshot({ path: join(shots, 'web-sprites-narrow.png'), fullPage: true });
    await page.setViewportSize({ width: 800, height: 700 });
  }
});

// A picture that fails shows quintarel's words beside it; the others'
// files are made all the same.
const failureTable = [
  ['more than 256 colours', ['hero.png', 'noise.png'], { transparentAs: 'clear' },
    ['indexed', '--transparent-as', 'clear', '--out-dir', '@out', 'hero.png', 'noise.png'], 'noise.png'],
  ['a colour the palette file lacks', ['hero.png'], { transparentAs: 'clear', paletteFrom: 'file' },
    ['indexed', '--transparent-as', 'clear', '--palette', 'few.gpl', '--out-dir', '@out', 'hero.png'], 'hero.png'],
];
for (const [name, given, options, words, failing] of failureTable) {
  await check(`${name}: the message beside the picture, as quintarel gives it`, async () => {
    await givePictures(given);
    await setOptions(options);
    if (options.paletteFrom === 'file') {
      await view.locator('[data-role="set-palette-file"]').setInputFiles(join(pictures, 'few.gpl'));
      await idle();
    }
    await ran();
    const out = join(scratch, `failure-${name.length}`);
    rmSync(out, { recursive: true, force: true });
    mkdirSync(out, { recursive: true });
    const expected = quintarel(words.map((word) => (word === '@out' ? out : word)), pictures);
    const own = expected.err.split('\n').filter((line) => line.startsWith(`quintarel: ${failing}:`)).join('\n');
    if (!own) throw new Error(`quintarel gave no message for ${failing}: ${expected.err}`);
    const shown = await view.locator(`li[data-picture="${failing}"] [data-role="picture-messages"]`).textContent();
    if (shown !== own) throw new Error(`shown ${JSON.stringify(shown)}, quintarel ${JSON.stringify(own)}`);
    const made = readdirSync(out).length;
    const summary = await view.locator('[data-role="set-summary"]').textContent();
    if (!summary.startsWith(`${made} 個のファイルを作りました`)) throw new Error(`summary ${JSON.stringify(summary)}`);
  });
}

await check('a folder chosen is added with its pictures\' paths in it', async () => {
  await view.locator('[data-action="remove-all"]').click();
  await view.locator('[data-role="set-folder"]').setInputFiles(join(pictures, 'more'));
  await idle();
  const names = await view.locator('li[data-picture]').evaluateAll((items) => items.map((item) => item.dataset.picture));
  if (names.join() !== 'more/slime.png') throw new Error(`pictures ${names}`);
});

// Files dropped or pasted on the view are all added (the window views take one).
for (const how of ['drop', 'paste']) {
  await check(`three files ${how === 'drop' ? 'dropped on' : 'pasted into'} the view are all added, a palette file left out`, async () => {
    await view.locator('[data-action="remove-all"]').click();
    const files = ['hero.png', 'noise.png', 'few.gpl'].map((name) => [name, [...readFileSync(join(pictures, name))]]);
    await page.evaluate(([how, files]) => {
      const data = new DataTransfer();
      for (const [name, bytes] of files) data.items.add(new File([new Uint8Array(bytes)], name));
      const kinds = how === 'drop' ? ['dragenter', 'dragover', 'drop'] : [];
      for (const kind of kinds) document.body.dispatchEvent(new DragEvent(kind, { dataTransfer: data, bubbles: true, cancelable: true }));
      if (how === 'paste') document.body.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, [how, files]);
    await page.locator('li[data-picture="noise.png"]').waitFor();
    await idle();
    const names = await view.locator('li[data-picture]').evaluateAll((items) => items.map((item) => item.dataset.picture));
    if (names.join() !== 'hero.png,noise.png') throw new Error(`pictures ${names}`);
  });
}

await check('no error in the page', async () => {
  if (errors.length) throw new Error(errors.join('; '));
});
await close();

console.log('| sprite-set check | result |\n|---|---|');
for (const r of results) console.log(`| ${r.name} | ${r.ok ? 'same' : `FAILS: ${r.why}`} |`);
process.exit(results.every((r) => r.ok) ? 0 : 1);
