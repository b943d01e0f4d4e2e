// The page in Debian's Chromium (playwright-core, no browser download),
// served from build-web/site on 127.0.0.1, held to native quintarel: for a
// table of pictures and options the same listing byte for byte, the same RTF
// download, the same picture from a listing read back, each failure's
// message box, and no request to any other origin.
//   node page_test.mjs NATIVE-QUINTAREL SITE REPO BMP-SUITE SCRATCH [SCREENSHOTS-FOLDER]
// Exits 77 (skipped) without Chromium, the npm packages or the built page.
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { png, pngKinds } from './png_fixtures.mjs';
import { enhancedMetafile, icon, noiseBmp, placeableWmf } from './picture_fixtures.mjs';
import { missing, startPage } from './page_session.mjs';

const [native, site, repo, bmpSuite, scratch, shots] = process.argv.slice(2);
// Under QUINTAREL_WEB_TESTS=required (CI's web step) a missing piece fails.
const why = missing(site, fileURLToPath(new URL('.', import.meta.url)));
if (why) {
  console.log(`SKIPPED: ${why}`);
  process.exit(process.env.QUINTAREL_WEB_TESTS === 'required' ? 1 : 77);
}

rmSync(scratch, { recursive: true, force: true });
mkdirSync(scratch, { recursive: true });
const file = (name) => join(scratch, name);
const suite = (name) => join(bmpSuite, name);
for (const { name, type, depth } of pngKinds) writeFileSync(file(`${name}.png`), png(type, depth));
writeFileSync(file('red.ico'), icon(16, [255, 0, 0]));
writeFileSync(file('broken.ico'), icon(16, [255, 0, 0]).subarray(0, 12));
writeFileSync(file('picture.wmf'), placeableWmf(24, 16));
writeFileSync(file('picture.emf'), enhancedMetafile(32, 8));
// Its direct listing (1.1 MB) is more than the text box shows.
writeFileSync(file('noise512.bmp'), noiseBmp(512, 512));
if (shots) mkdirSync(shots, { recursive: true });

function quintarel(words) {
  const result = spawnSync(native, words, { env: { PATH: process.env.PATH, LANG: 'ja_JP.UTF-8' }, maxBuffer: 1 << 30 });
  return { status: result.status, out: result.stdout, err: result.stderr.toString() };
}

const { origin, page, open, foreign, errors, close } = await startPage(site);
await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin });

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
function same(what, actual, expected) {
  const a = Buffer.from(actual);
  const b = Buffer.from(expected);
  if (!a.equals(b)) {
    throw new Error(`${what} differs: ${a.length} bytes, quintarel ${b.length} bytes; page starts ${JSON.stringify(a.subarray(0, 60).toString())}`);
  }
}

const loaded = await open('velorin');

const control = (view, name) => page.locator(`[data-view="${view}"] [data-component="${name}"]`);
async function tick(view, name, on) {
  const box = control(view, name).locator('input');
  if ((await box.isChecked()) !== on) await box.click();
}
async function load(view, path) {
  await page.locator(`[data-view="${view}"] [data-role="picture-file"]`).setInputFiles(path);
}
// Waits for a control to be enabled, with no command of its view running.
// (Only locators: the page's Content-Security-Policy allows no evaluated strings.)
async function enabled(view, name) {
  await page.locator(`[data-view="${view}"]:not([data-busy]) [data-component="${name}"]:enabled`).waitFor();
}
async function listing(view) {
  await page.locator(`[data-view="${view}"]:not([data-busy])`).waitFor();
  return control(view, 'RichEdit1').inputValue();
}
async function dialog() {
  const box = page.locator('dialog[open]');
  await box.waitFor();
  const shown = [await box.locator('[data-role="caption"]').textContent(), await box.locator('[data-role="text"]').textContent()];
  await box.getByRole('button', { name: 'OK' }).click();
  return shown;
}
async function setOptions(view, { hex = true, sprite = true, white = false, black = false, as = '' }) {
  await tick(view, 'CheckBox3', sprite);
  await tick(view, 'CheckBox2', hex);
  if (sprite) {
    await tick(view, 'CheckBox1', white);
    await tick(view, 'CheckBox4', black);
  }
  await page.locator(`[data-view="${view}"] [data-option="transparent-as"]`).selectOption(as);
}
function optionWords({ hex = true, sprite = true, white = false, black = false, as = '' }) {
  return [...(hex ? [] : ['--decimal']), ...(sprite ? [] : ['--no-sprite']), ...(white ? ['--white-transparent'] : []),
    ...(black ? ['--black-transparent'] : []), ...(as ? ['--transparent-as', as] : [])];
}

// Calbrey: load, make the text; the listing is quintarel direct's.
const directTable = [
  ['samples/sprite.bmp', join(repo, 'samples/sprite.bmp'), {}],
  ['samples/sprite.png, white transparent, decimal', join(repo, 'samples/sprite.png'), { white: true, hex: false }],
  ...['g/pal1.bmp', 'g/pal4.bmp', 'g/pal4rle.bmp', 'g/pal8.bmp', 'g/pal8os2.bmp', 'g/pal8topdown.bmp', 'g/pal8v5.bmp',
    'g/rgb16-565.bmp', 'g/rgb16.bmp', 'g/rgb24.bmp', 'g/rgb32bf.bmp', 'q/pal2.bmp', 'q/rgba32-1.bmp']
    .map((name) => [name, suite(name), { sprite: false }]),
  ...pngKinds.map(({ name }) => [`${name}.png`, file(`${name}.png`), { black: true }]),
  ['rgba8.png, --transparent-as white', file('rgba8.png'), { as: 'white' }],
  ['palette4.png, --transparent-as black, no sprite', file('palette4.png'), { as: 'black', sprite: false }],
];
await open('calbrey');
for (const [name, path, options] of directTable) {
  await check(`Calbrey ${name}`, async () => {
    await load('calbrey', path);
    await enabled('calbrey', 'Button2');
    await setOptions('calbrey', options);
    await control('calbrey', 'Button2').click();
    const expected = quintarel(['direct', ...optionWords(options), path]);
    same('listing', `${await listing('calbrey')}`, expected.out);
  });
}

await check('Calbrey RTF download equals quintarel -o x.rtf', async () => {
  const path = join(repo, 'samples/sprite.bmp');
  await load('calbrey', path);
  await setOptions('calbrey', {});
  await enabled('calbrey', 'Button2');
  await control('calbrey', 'Button2').click();
  await listing('calbrey');
  if (shots) await page.screenshot({ path: join(shots, 'web-calbrey.png') });
  const [saved] = await Promise.all([page.waitForEvent('download'), control('calbrey', 'Button4').click()]);
  quintarel(['direct', path, '-o', file('sprite.rtf')]);
  same('RTF', readFileSync(await saved.path()), readFileSync(file('sprite.rtf')));
  if (saved.suggestedFilename() !== 'sprite.rtf') throw new Error(`saved as ${saved.suggestedFilename()}`);
  if (!(await control('calbrey', 'Button4').isDisabled())) throw new Error('Button4 stays enabled after saving');
});

await check('Calbrey: width 127 with sprite data shows the size box', async () => {
  await load('calbrey', suite('g/pal8.bmp'));
  await enabled('calbrey', 'Button2');
  await setOptions('calbrey', {});
  await control('calbrey', 'Button2').click();
  const shown = await dialog();
  same('box', shown.join('|'), 'サイズエラー|スプライトデータは幅が８の倍数でなければなりません');
});

await check('Calbrey: a picture that is not one shows its message', async () => {
  await load('calbrey', join(repo, 'README.md'));
  const shown = await dialog();
  same('box', shown.join('|'), 'Calbrey|拡張子 .md の画像形式は処理できません.');
});

// Velorin: load, reduce, census, make the text; quintarel indexed's listing.
const indexedTable = [
  ['samples/sprite.bmp, 32768', join(repo, 'samples/sprite.bmp'), [32768], {}, '0'],
  ['samples/sprite.png, 4096 then 512, addend 3, decimal', join(repo, 'samples/sprite.png'), [4096, 512], { hex: false }, '3'],
  ['g/rgb24.bmp, 64, no sprite', suite('g/rgb24.bmp'), [64], { sprite: false }, '0'],
  ['g/pal8.bmp, 512, no sprite, addend -1', suite('g/pal8.bmp'), [512], { sprite: false }, '-1'],
  ['rgba16.png, 64, black transparent', file('rgba16.png'), [64], { black: true }, '0'],
  ['palette8.png, 32768, --transparent-as white', file('palette8.png'), [32768], { as: 'white' }, '$10'],
];
await open('velorin');
for (const [name, path, reductions, options, addend] of indexedTable) {
  await check(`Velorin ${name}`, async () => {
    await load('velorin', path);
    await setOptions('velorin', options);
    await page.locator('[data-view="velorin"] [data-component="Edit1"]').fill(addend);
    const buttons = { 32768: 'Button3', 4096: 'Button5', 512: 'Button6', 64: 'Button8' };
    for (const n of reductions) {
      await enabled('velorin', buttons[n]);
      await control('velorin', buttons[n]).click();
    }
    await enabled('velorin', 'Button7');
    await control('velorin', 'Button7').click();
    await enabled('velorin', 'Button2');
    await control('velorin', 'Button2').click();
    const expected = quintarel(['indexed', ...optionWords(options), ...reductions.flatMap((n) => ['--reduce', String(n)]),
      '--addend', addend, path]);
    same('listing', await listing('velorin'), expected.out);
    if (shots && path.endsWith('sprite.bmp')) await page.screenshot({ path: join(shots, 'web-velorin.png') });
  });
}

await check('Velorin: more than 256 colours shows the census box', async () => {
  await load('velorin', suite('g/rgb24.bmp'));
  await enabled('velorin', 'Button3');
  await control('velorin', 'Button3').click();
  await enabled('velorin', 'Button7');
  await control('velorin', 'Button7').click();
  same('box', (await dialog()).join('|'), '使用色数のオーバー|256色以上使用しています。コンバートできません');
  if (!(await control('velorin', 'Button2').isDisabled())) throw new Error('Button2 enabled after the overflow');
});

await check('Velorin: an addend past 256 shows the addend box', async () => {
  await load('velorin', join(repo, 'samples/sprite.bmp'));
  await page.locator('[data-view="velorin"] [data-component="Edit1"]').fill('251');
  await enabled('velorin', 'Button3');
  await control('velorin', 'Button3').click();
  await enabled('velorin', 'Button7');
  await control('velorin', 'Button7').click();
  await enabled('velorin', 'Button2');
  await control('velorin', 'Button2').click();
  same('box', (await dialog()).join('|'), '加数のエラー|色番号が２５６を超えてしまいます');
});

await check('Velorin: the labels after a load and a census', async () => {
  await load('velorin', join(repo, 'samples/sprite.bmp'));
  await enabled('velorin', 'Button3');
  same('Label3', await control('velorin', 'Label3').textContent(), '未測定');
  same('Label1', await control('velorin', 'Label1').textContent(), 'Width  : 16');
  same('Label2', await control('velorin', 'Label2').textContent(), 'Height : 16');
  await control('velorin', 'Button3').click();
  await enabled('velorin', 'Button7');
  await control('velorin', 'Button7').click();
  await enabled('velorin', 'Button2');
  same('Label3', await control('velorin', 'Label3').textContent(), '6');
});

// The fixed palette is carried to the next picture, as the window carries it.
async function censusOf(path, reductions) {
  await load('velorin', path);
  const buttons = { 32768: 'Button3', 4096: 'Button5', 512: 'Button6', 64: 'Button8' };
  for (const n of reductions) {
    await enabled('velorin', buttons[n]);
    await control('velorin', buttons[n]).click();
  }
  await enabled('velorin', 'Button7');
  await control('velorin', 'Button7').click();
  await enabled('velorin', 'Button2');
}
// First picture, second picture, and what the second's listing gives.
const fixedTable = [
  ['numbers the next picture with its colours', file('rgb8.png'), file('palette8.png')],
  ['refuses a colour it lacks', join(repo, 'samples/sprite.bmp'), file('rgb8.png')],
];
for (const [name, first, second] of fixedTable) {
  await check(`Velorin: a fixed palette ${name}`, async () => {
    await setOptions('velorin', {});
    await page.locator('[data-view="velorin"] [data-component="Edit1"]').fill('0');
    await censusOf(first, [512]);
    await tick('velorin', 'CheckBox5', true);
    await censusOf(second, [512]);
    await control('velorin', 'Button2').click();
    const expected = quintarel(['indexed', '--reduce', '512', '--palette', first, second]);
    if (expected.status === 0) {
      same('listing', await listing('velorin'), expected.out);
    } else {
      same('box', (await dialog()).join('|'), '固定パレットエラー|固定したパレットに無い色を使用しています');
    }
    await tick('velorin', 'CheckBox5', false);
  });
}

await check('English captions by the switch, the windows\' texts again by the switch back', async () => {
  await page.locator('#language').click();
  same('Button1', await control('velorin', 'Button1').textContent(), 'load picture');
  same('CheckBox5', await control('velorin', 'CheckBox5').textContent(), 'fixed palette');
  await page.locator('#language').click();
  same('Button1', await control('velorin', 'Button1').textContent(), '画像読込');
});

// decode: a listing read back is the picture quintarel decode gives.
await open('decode');
for (const [name, words] of [['direct', ['direct', join(repo, 'samples/sprite.bmp')]],
  ['indexed', ['indexed', '--reduce', '64', join(repo, 'samples/sprite.png')]]]) {
  await check(`decode a ${name} listing`, async () => {
    writeFileSync(file(`${name}.txt`), quintarel(words).out);
    await page.locator('[data-view="decode"] [data-role="listing-file"]').setInputFiles(file(`${name}.txt`));
    await page.locator('[data-view="decode"]:not([data-busy]) [data-action="png"]:enabled').waitFor();
    const [saved] = await Promise.all([page.waitForEvent('download'),
      page.locator('[data-view="decode"] [data-action="png"]').click()]);
    quintarel(['decode', file(`${name}.txt`), '-o', file(`${name}.png`)]);
    same('PNG', readFileSync(await saved.path()), readFileSync(file(`${name}.png`)));
    if (name === 'direct' && shots) await page.screenshot({ path: join(shots, 'web-decode.png') });
  });
}
await check('decode: a text that is not a listing shows its message', async () => {
  writeFileSync(file('bad.txt'), 'hello\n');
  await page.locator('[data-view="decode"] [data-role="listing-file"]').setInputFiles(file('bad.txt'));
  const expected = quintarel(['decode', file('bad.txt'), '-o', file('bad.png')]).err.trim().split(': ').slice(2).join(': ');
  const [caption, text] = await dialog();
  same('box', `${caption}|${text}`, `decode|${expected}${expected.at(-1) > '.' ? '.' : ''}`);
});

// Icons and metafiles: shown as the windows show them, refused where the windows refuse.
const notABitmap = 'ﾋﾞｯﾄﾏｯﾌﾟを持っている時のみｲﾒｰｼﾞの変更が可能です.';
// The colour at the middle of a view's picture, and its size, as drawn.
const drawn = (view) => page.evaluate((view) => {
  const canvas = document.querySelector(`[data-view="${view}"] [data-component="Image1"]`);
  const [r, g, b] = canvas.getContext('2d').getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1).data;
  return { colour: `${r},${g},${b}`, size: `${canvas.dataset.width}x${canvas.dataset.height}` };
}, view);
const shownOnlyTable = [
  ['red.ico', '16x16', '255,0,0'],
  ['picture.wmf', '24x16', '255,255,255'],
  ['picture.emf', '32x8', '255,255,255'],
];
await open('calbrey');
for (const [name, size, colour] of shownOnlyTable) {
  await check(`Calbrey shows ${name}, lists its size line, then the windows' message`, async () => {
    await setOptions('calbrey', { sprite: false });
    await load('calbrey', file(name));
    await enabled('calbrey', 'Button2');
    same('drawn', JSON.stringify(await drawn('calbrey')), JSON.stringify({ colour, size }));
    same('Label1', await control('calbrey', 'Label1').textContent(), `Width  : ${size.split('x')[0]}`);
    await control('calbrey', 'Button2').click();
    same('box', (await dialog()).join('|'), `Calbrey|${notABitmap}`);
    same('text box', await listing('calbrey'), `Data ${size.replace('x', ',')}\n`);
    if (!(await control('calbrey', 'Button2').isDisabled())) throw new Error('Button2 enabled after the refusal');
    if (await control('calbrey', 'Button1').isDisabled()) throw new Error('Button1 disabled after the refusal');
  });
}
await check('Calbrey: a broken icon shows its load message and keeps the picture before', async () => {
  await load('calbrey', join(repo, 'samples/sprite.bmp'));
  await enabled('calbrey', 'Button2');
  await load('calbrey', file('broken.ico'));
  const [caption, text] = await dialog();
  same('caption', caption, 'Calbrey');
  if (!text.endsWith('.') || text.length < 2) throw new Error(`message ${text}`);
  same('drawn', (await drawn('calbrey')).size, '16x16');
  await setOptions('calbrey', {});
  await control('calbrey', 'Button2').click();
  same('listing', await listing('calbrey'), quintarel(['direct', join(repo, 'samples/sprite.bmp')]).out);
});
await open('velorin');
for (const [name, size] of shownOnlyTable) {
  await check(`Velorin shows ${name} and refuses to reduce it`, async () => {
    await load('velorin', file(name));
    await enabled('velorin', 'Button3');
    same('drawn', (await drawn('velorin')).size, size);
    await control('velorin', 'Button3').click();
    same('box', (await dialog()).join('|'), `Velorin|${notABitmap}`);
    await enabled('velorin', 'Button1');
    for (const button of ['Button2', 'Button3', 'Button5', 'Button6', 'Button7', 'Button8']) {
      if (!(await control('velorin', button).isDisabled())) throw new Error(`${button} enabled after the refusal`);
    }
  });
}

// A picture larger than its box: the box draws the part in sight, and
// scrolled, the part it scrolled to.
await check('Calbrey: a picture larger than its box is drawn where the box is scrolled to', async () => {
  await open('calbrey');
  const [width, height] = [700, 500];
  const bytes = noiseBmp(width, height);
  writeFileSync(file('noise700.bmp'), bytes);
  const stride = Math.ceil((width * 3) / 4) * 4;
  const pixel = (x, y) => {
    const at = 54 + (height - 1 - y) * stride + x * 3;
    return `${bytes[at + 2]},${bytes[at + 1]},${bytes[at]}`;
  };
  await load('calbrey', file('noise700.bmp'));
  await enabled('calbrey', 'Button2');
  same('size', (await drawn('calbrey')).size, '700x500');
  const at = (x, y) => control('calbrey', 'Image1').evaluate((canvas, [x, y]) => {
    const [r, g, b] = canvas.getContext('2d').getImageData(x, y, 1, 1).data;
    return `${r},${g},${b}`;
  }, [x, y]);
  same('top left', await at(0, 0), pixel(0, 0));
  await control('calbrey', 'Image1').evaluate((canvas) => canvas.parentElement.scrollTo(300, 200));
  await page.locator('[data-view="calbrey"] canvas[data-x="300"][data-y="200"]').waitFor();
  for (const [x, y] of [[0, 0], [10, 5], [19, 23]]) same(`${x}, ${y} in sight`, await at(x, y), pixel(300 + x, 200 + y));
});

// A listing too long for the text box: its first lines shown, all of it saved and copied.
await open('calbrey');
await check('Calbrey: a long listing shows its start; .txt, RTF and copy give all of it', async () => {
  const path = file('noise512.bmp');
  await setOptions('calbrey', { sprite: false });
  await load('calbrey', path);
  await enabled('calbrey', 'Button2');
  await control('calbrey', 'Button2').click();
  const expected = quintarel(['direct', '--no-sprite', path]).out;
  const shown = await listing('calbrey');
  const note = '(リストが長いため最初の行だけを表示しています。保存すると全体が保存されます)\n';
  if (!shown.endsWith(note)) throw new Error('no note after the first lines');
  const start = shown.slice(0, -note.length);
  if (start.length < 1000 || !start.endsWith('\n') || !expected.toString().startsWith(start)) {
    throw new Error(`the box does not show the listing's first lines (${start.length} characters)`);
  }
  if (!(await control('calbrey', 'RichEdit1').evaluate((box) => box.readOnly))) throw new Error('the box can be edited');
  const [text] = await Promise.all([page.waitForEvent('download'),
    page.locator('[data-view="calbrey"] [data-action="txt"]').click()]);
  same('.txt', readFileSync(await text.path()), expected);
  await page.locator('[data-view="calbrey"] [data-action="copy"]').click();
  await page.locator('[data-view="calbrey"]:not([data-busy])').waitFor();
  await page.waitForFunction((length) => navigator.clipboard.readText().then((t) => t.length === length),
    expected.length, { polling: 100 });
  same('clipboard', await page.evaluate(() => navigator.clipboard.readText()), expected);
  const [rtf] = await Promise.all([page.waitForEvent('download'), control('calbrey', 'Button4').click()]);
  quintarel(['direct', '--no-sprite', path, '-o', file('noise512.rtf')]);
  same('RTF', readFileSync(await rtf.path()), readFileSync(file('noise512.rtf')));
});

await check('Calbrey: copy puts the text box\'s listing on the clipboard', async () => {
  const path = join(repo, 'samples/sprite.png');
  await setOptions('calbrey', {});
  await load('calbrey', path);
  await enabled('calbrey', 'Button2');
  await control('calbrey', 'Button2').click();
  const expected = quintarel(['direct', path]).out.toString();
  same('listing', await listing('calbrey'), expected);
  await page.locator('[data-view="calbrey"] [data-action="copy"]').click();
  await page.waitForFunction((text) => navigator.clipboard.readText().then((t) => t === text), expected, { polling: 100 });
});

// A picture dropped on the page, or pasted, goes to the open view.
// The page's own events, as the browser sends them for a drop or a paste.
async function give(how, name, bytes, type, more = []) {
  await page.evaluate(([how, files]) => {
    const data = new DataTransfer();
    for (const [name, bytes, type] of files) data.items.add(new File([new Uint8Array(bytes)], name, { type }));
    if (how === 'drop') {
      for (const kind of ['dragenter', 'dragover', 'drop']) {
        document.body.dispatchEvent(new DragEvent(kind, { dataTransfer: data, bubbles: true, cancelable: true }));
      }
    } else {
      document.body.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }
  }, [how, [[name, [...bytes], type], ...more.map(([name, bytes, type]) => [name, [...bytes], type])]]);
}
const givenTable = [
  ['drop', 'calbrey', 'sprite.bmp', join(repo, 'samples/sprite.bmp'), 'image/bmp'],
  ['drop', 'velorin', 'sprite.png', join(repo, 'samples/sprite.png'), 'image/png'],
  // A pasted image has no file name of its own.
  ['paste', 'calbrey', '', join(repo, 'samples/sprite.png'), 'image/png'],
  ['paste', 'velorin', 'image.png', file('rgb8.png'), 'image/png'],
];
for (const [how, view, name, path, type] of givenTable) {
  await check(`${how} of ${name || 'an unnamed image'} on ${view}`, async () => {
    await open(view);
    await setOptions(view, {});
    await give(how, name, readFileSync(path), type);
    if (view === 'velorin') {
      await enabled(view, 'Button3');
      await control(view, 'Button3').click();
      await enabled(view, 'Button7');
      await control(view, 'Button7').click();
    }
    await enabled(view, 'Button2');
    await control(view, 'Button2').click();
    const words = view === 'velorin' ? ['indexed', '--reduce', '32768', path] : ['direct', path];
    same('listing', await listing(view), quintarel(words).out);
  });
}
await check('a listing dropped on the decode view is read back', async () => {
  await open('decode');
  const listingText = quintarel(['direct', join(repo, 'samples/sprite.bmp')]).out;
  writeFileSync(file('dropped.txt'), listingText);
  await give('drop', 'dropped.txt', listingText, 'text/plain');
  await page.locator('[data-view="decode"]:not([data-busy]) [data-action="png"]:enabled').waitFor();
  const [saved] = await Promise.all([page.waitForEvent('download'),
    page.locator('[data-view="decode"] [data-action="png"]').click()]);
  quintarel(['decode', file('dropped.txt'), '-o', file('dropped.png')]);
  same('PNG', readFileSync(await saved.path()), readFileSync(file('dropped.png')));
});

// Work that runs long shows its progress as a share; ?progress=0 shows it at once.
await check('progress is shown as a share of the work, rising to at most 100 %', async () => {
  await page.goto(`${origin}/?lang=ja&progress=0#calbrey`);
  await page.waitForSelector('body[data-core="ready"]');
  await page.evaluate(() => {
    window.statusTexts = [];
    const status = document.getElementById('status');
    new MutationObserver(() => window.statusTexts.push(status.textContent))
      .observe(status, { childList: true, characterData: true, subtree: true });
  });
  await setOptions('calbrey', { sprite: false });
  await load('calbrey', file('noise512.bmp'));
  await enabled('calbrey', 'Button2');
  await control('calbrey', 'Button2').click();
  await enabled('calbrey', 'Button4');
  const shown = (await page.evaluate(() => window.statusTexts)).filter((text) => text !== '');
  const shares = shown.map((text) => {
    const match = /^処理中 (\d+) %$/.exec(text);
    if (!match) throw new Error(`status ${JSON.stringify(text)}`);
    return Number(match[1]);
  });
  if (shares.length < 2) throw new Error(`only ${JSON.stringify(shown)}`);
  if (shares.some((share, i) => share > 100 || (i > 0 && share < shares[i - 1] && share !== 0))) {
    throw new Error(`shares ${shares.join(' ')}`);
  }
  if (!shares.some((share) => share >= 50)) throw new Error(`shares ${shares.join(' ')}`);
  same('status after the work', await page.locator('#status').textContent(), '');
});

// Offline once loaded: the service worker serves the page and its core.
await check('offline after the first load: reloaded, the page still lists', async () => {
  await open('calbrey');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.context().setOffline(true);
  try {
    await page.reload();
    await page.waitForSelector('body[data-core="ready"]');
    if (!(await page.evaluate(() => Boolean(navigator.serviceWorker.controller)))) {
      throw new Error('no service worker serves the page');
    }
    const path = join(repo, 'samples/sprite.bmp');
    await setOptions('calbrey', {});
    await load('calbrey', path);
    await enabled('calbrey', 'Button2');
    await control('calbrey', 'Button2').click();
    same('listing', await listing('calbrey'), quintarel(['direct', path]).out);
  } finally {
    await page.context().setOffline(false);
  }
});

// Several files dropped on a window view: the first is taken, and a line
// says how many were left.
const leftOverTable = [
  ['ja', 3, '最初のファイルだけを読み込みました。残りの 2 個は無視しました (画像は一度に一つだけ読み込みます)'],
  ['en', 2, 'Only the first file was taken; the other one was ignored (one picture is taken at a time).'],
  ['en', 4, 'Only the first file was taken; the other 3 were ignored (one picture is taken at a time).'],
];
for (const [lang, count, text] of leftOverTable) {
  await check(`${count} files dropped on Calbrey (${lang}): the first listed, the rest named in a line`, async () => {
    await page.goto(`${origin}/?lang=${lang}#calbrey`);
    await page.waitForSelector('body[data-core="ready"]');
    await setOptions('calbrey', {});
    const first = join(repo, 'samples/sprite.bmp');
    const others = Array.from({ length: count - 1 }, (_, i) => [`other${i}.png`, readFileSync(join(repo, 'samples/sprite.png')), 'image/png']);
    await give('drop', 'sprite.bmp', readFileSync(first), 'image/bmp', others);
    await enabled('calbrey', 'Button2');
    same('line', await page.locator('[data-view="calbrey"] [data-role="left-over"]').textContent(), text);
    await control('calbrey', 'Button2').click();
    same('listing', await listing('calbrey'), quintarel(['direct', first]).out);
    await load('calbrey', first);
    await enabled('calbrey', 'Button2');
    same('line after a chosen file', await page.locator('[data-view="calbrey"] [data-role="left-over"]').textContent(), '');
  });
}

// Keyboard and screen readers: every control named in the accessibility tree.
const controlRoles = new Set(['button', 'checkbox', 'textbox', 'combobox', 'link', 'img', 'spinbutton', 'radio',
  'listbox', 'slider', 'searchbox', 'menuitem', 'tab', 'switch']);
for (const lang of ['ja', 'en']) {
  await check(`the accessibility tree names every control (${lang})`, async () => {
    const session = await page.context().newCDPSession(page);
    const unnamed = [];
    let controls = 0;
    for (const view of ['velorin', 'calbrey', 'decode', 'sprites']) {
      await page.goto(`${origin}/?lang=${lang}#${view}`);
      await page.waitForSelector('body[data-core="ready"]');
      const { nodes } = await session.send('Accessibility.getFullAXTree');
      for (const node of nodes) {
        const role = node.role?.value;
        if (node.ignored || !controlRoles.has(role)) continue;
        controls++;
        if (!String(node.name?.value ?? '').trim()) unnamed.push(`${view}: ${role} ${node.backendDOMNodeId}`);
      }
    }
    await session.detach();
    if (unnamed.length) throw new Error(`unnamed: ${unnamed.join(', ')}`);
    if (controls < 40) throw new Error(`only ${controls} controls in the tree`);
  });
}

// Presses Tab (or Shift+Tab) until the focus is on the control; at most a round of the page.
async function tabTo(selector, back = false) {
  for (let i = 0; i < 60; i++) {
    await page.keyboard.press(back ? 'Shift+Tab' : 'Tab');
    if (await page.evaluate((selector) => document.activeElement?.matches(selector), selector)) return;
  }
  throw new Error(`Tab does not reach ${selector}`);
}
// The file chooser a key opens (asked for first, and a round trip made, so
// that Playwright takes the chooser before the key is pressed).
async function chooserBy(key) {
  const chosen = page.waitForEvent('filechooser');
  await page.evaluate(() => 0);
  await page.keyboard.press(key);
  return chosen;
}
await check('Velorin by keyboard alone: load, reduce, census, options, addend, listing', async () => {
  await open('velorin');
  const path = join(repo, 'samples/sprite.bmp');
  const at = (name) => `[data-view="velorin"] [data-component="${name}"]`;
  await tabTo(at('Button1'));
  await (await chooserBy('Enter')).setFiles(path);
  await enabled('velorin', 'Button3');
  await tabTo(`${at('CheckBox2')} input`);
  await page.keyboard.press('Space');
  await tabTo(at('Button3'));
  await page.keyboard.press('Space');
  await enabled('velorin', 'Button7');
  await tabTo(at('Button7'));
  await page.keyboard.press('Enter');
  await enabled('velorin', 'Button2');
  await tabTo(at('Edit1'));
  await page.keyboard.press('Control+A');
  await page.keyboard.type('3');
  await tabTo(at('Button2'), true);
  await page.keyboard.press('Enter');
  const expected = quintarel(['indexed', '--decimal', '--reduce', '32768', '--addend', '3', path]).out;
  same('listing', await listing('velorin'), expected);
  await tabTo('[data-view="velorin"] [data-action="txt"]');
  const [saved] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
  same('.txt', readFileSync(await saved.path()), expected);
  await setOptions('velorin', {});
});
await check('decode by keyboard alone: the open button opens the file chooser', async () => {
  await open('decode');
  await tabTo('[data-view="decode"] [data-action="open"]');
  const chooser = await chooserBy('Space');
  writeFileSync(file('keyboard.txt'), quintarel(['direct', join(repo, 'samples/sprite.bmp')]).out);
  await chooser.setFiles(file('keyboard.txt'));
  await page.locator('[data-view="decode"]:not([data-busy]) [data-action="png"]:enabled').waitFor();
});

// Layout: each control's box, its caption included where the caption runs
// past it; no two overlap, and every one is inside its form.
const layout = (view) => page.evaluate((view) => {
  const form = document.querySelector(`[data-view="${view}"] :is(.form, .decode)`);
  const edges = (r) => ({ left: r.left, top: r.top, right: r.right, bottom: r.bottom });
  const controls = [...form.children].filter((element) => element.getClientRects().length > 0).map((element) => {
    const box = edges(element.getBoundingClientRect());
    const range = document.createRange();
    range.selectNodeContents(element);
    const caption = range.getBoundingClientRect();
    if (caption.width > 0 && element.localName !== 'textarea') {
      Object.assign(box, { left: Math.min(box.left, caption.left), top: Math.min(box.top, caption.top),
        right: Math.max(box.right, caption.right), bottom: Math.max(box.bottom, caption.bottom) });
    }
    const place = form.getBoundingClientRect();
    return { name: element.dataset.component ?? element.className, ...box,
      at: [element.offsetLeft, element.offsetTop, element.offsetWidth], inForm: [box.left - place.left, box.top - place.top] };
  });
  const all = [...document.querySelectorAll(`nav > *, [data-view="${view}"] *`)]
    .filter((element) => element.getClientRects().length > 0).map((element) => element.getBoundingClientRect().right);
  return { form: edges(form.getBoundingClientRect()), controls, pageWidth: document.documentElement.scrollWidth,
    rightmost: Math.max(...all) };
}, view);
function fits({ form, controls }) {
  const slack = 0.5;
  for (const c of controls) {
    if (c.left < form.left - slack || c.right > form.right + slack || c.top < form.top - slack || c.bottom > form.bottom + slack) {
      throw new Error(`${c.name} leaves the form`);
    }
  }
  for (const [i, a] of controls.entries()) {
    for (const b of controls.slice(i + 1)) {
      const across = Math.min(a.right, b.right) - Math.max(a.left, b.left);
      const down = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
      if (across > slack && down > slack) throw new Error(`${a.name} overlaps ${b.name}`);
    }
  }
}
await page.setViewportSize({ width: 1280, height: 800 });
for (const view of ['velorin', 'calbrey']) {
  await check(`${view} in English at 1280 x 800: no caption overlaps another or leaves the form`, async () => {
    await page.goto(`${origin}/?lang=en#${view}`);
    await page.waitForSelector('body[data-core="ready"]');
    await load(view, join(repo, 'samples/sprite.bmp'));
    await enabled(view, 'Button1');
    fits(await layout(view));
    if (shots) await page.screenshot({ path: join(shots, `web-${view}-en.png`) });
  });
}
// In Japanese the windows' places and widths (left, top, width in the form).
const placesTable = [
  ['velorin', 'Button1', [328, 40, 113]], ['velorin', 'Button7', [328, 200, 113]], ['velorin', 'Edit1', [520, 144, 33]],
  ['velorin', 'CheckBox5', [448, 104]], ['velorin', 'RichEdit1', [0, 232, 561]], ['velorin', 'Label3', [504, 128]],
  ['calbrey', 'Button1', [328, 136, 121]], ['calbrey', 'CheckBox4', [328, 112]], ['calbrey', 'RichEdit1', [0, 232, 449]],
];
await check('in Japanese the window views keep their windows\' places', async () => {
  for (const view of ['velorin', 'calbrey']) {
    await page.goto(`${origin}/?lang=ja#${view}`);
    await page.waitForSelector('body[data-core="ready"]');
    const { controls } = await layout(view);
    for (const [where, name, expected] of placesTable.filter(([where]) => where === view)) {
      const at = controls.find((c) => c.name === name).at.slice(0, expected.length);
      same(`${where} ${name}`, JSON.stringify(at), JSON.stringify(expected));
    }
  }
});
await page.setViewportSize({ width: 390, height: 844 });
for (const lang of ['ja', 'en']) {
  await check(`at 390 x 844 (${lang}) every view fits the screen's width, no control over another`, async () => {
    for (const view of ['velorin', 'calbrey', 'decode']) {
      await page.goto(`${origin}/?lang=${lang}#${view}`);
      await page.waitForSelector('body[data-core="ready"]');
      if (view !== 'decode') {
        await load(view, join(repo, 'samples/sprite.bmp'));
        await enabled(view, 'Button1');
      }
      const shown = await layout(view);
      if (shown.pageWidth > 390 || shown.rightmost > 390.5) {
        throw new Error(`${view}: ${shown.pageWidth} px wide, a control ends at ${shown.rightmost.toFixed(0)} px`);
      }
      if (view !== 'decode') fits(shown);
      if (shots && lang === 'en') await page.screenshot({ path: join(shots, `web-${view}-narrow.png`), fullPage: true });
    }
  });
}
await page.setViewportSize({ width: 800, height: 700 });

// Opened from disk, the page says in one line how to serve it.
const servedTable = [
  ['ja', 'このページはファイルとして開いても動きません。scripts/serve-web で配信して http://127.0.0.1:8021/ を開いてください。'],
  ['en', 'This page does not work opened as a file: serve it with scripts/serve-web and open http://127.0.0.1:8021/.'],
];
for (const [lang, text] of servedTable) {
  await check(`opened from disk (${lang}): one line says how to serve the page`, async () => {
    // In a context of its own: a file is no request to another origin.
    const disk = await page.context().browser().newContext();
    try {
      const opened = await disk.newPage();
      await opened.goto(`file://${site}/index.html?lang=${lang}`);
      same('line', (await opened.locator('#served').innerText()).trim(), text);
    } finally {
      await disk.close();
    }
  });
}
await check('served, the page shows no line about serving it', async () => {
  await open('velorin');
  if (await page.locator('#served').isVisible()) throw new Error('the line is shown');
});

await check('no request to any other origin', async () => {
  if (foreign.length) throw new Error(foreign.join(' '));
});
await check('no error in the page', async () => {
  if (errors.length) throw new Error(errors.join(' '));
});

await close();
console.log(`first load from 127.0.0.1: takes a picture after ${loaded.pageMs.toFixed(0)} ms, core ready after ${loaded.coreMs.toFixed(0)} ms`);
console.log('| case | result |\n|---|---|');
for (const r of results) console.log(`| ${r.name} | ${r.ok ? 'same' : `FAILS: ${r.why}`} |`);
process.exit(results.every((r) => r.ok) ? 0 : 1);
