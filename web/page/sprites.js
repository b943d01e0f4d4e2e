// The sprite-set view (#sprites): many pictures at once, with the options of
// quintarel's direct, indexed and palette commands, run by quintarel's own
// commands in the worker over a folder in its memory, the files they write
// handed back as one .zip. Put before page.js in both the page's module and
// the worker's, so that both see these names.

// ---- The worker's part: a set's commands over the memory file system. ----

// The set's folder in the worker: the pictures under in/ (the commands run
// there, so that names and --keep-folders read as in the artist's folder),
// the listings in out/, the palette beside them.
const setRoot = '/set';

function removeTree(FS, path) {
  let stat;
  try {
    stat = FS.stat(path);
  } catch {
    return;
  }
  if (!FS.isDir(stat.mode)) return FS.unlink(path);
  for (const name of FS.readdir(path)) if (name !== '.' && name !== '..') removeTree(FS, `${path}/${name}`);
  FS.rmdir(path);
}

// Every file under `path`, by its name relative to `base`.
function collectFiles(FS, path, base, into) {
  let stat;
  try {
    stat = FS.stat(path);
  } catch {
    return into;
  }
  if (!FS.isDir(stat.mode)) {
    into[path.slice(base.length + 1)] = FS.readFile(path);
    return into;
  }
  for (const name of FS.readdir(path).sort()) {
    if (name !== '.' && name !== '..') collectFiles(FS, `${path}/${name}`, base, into);
  }
  return into;
}

const spriteWorkerOps = {
  // A picture (or the palette file) of the set, at its path under /set.
  setWrite(core, { path, bytes }) {
    const full = `${setRoot}/${path}`;
    core.FS.mkdirTree(full.slice(0, full.lastIndexOf('/')));
    core.FS.writeFile(full, bytes, { canOwn: true });
    return {};
  },
  setRemove(core, { path }) {
    removeTree(core.FS, `${setRoot}/${path}`);
    return {};
  },
  // The commands in turn, in /set/in, each as typed after "quintarel"; the
  // first that fails with nothing written stops the rest. Gives each run's
  // status and messages, and every file the runs wrote under out/ and
  // palette/ (named as there).
  setRun(core, { runs, japanese }) {
    removeTree(core.FS, `${setRoot}/out`);
    removeTree(core.FS, `${setRoot}/palette`);
    core.FS.mkdirTree(`${setRoot}/palette`);
    core.FS.mkdirTree(`${setRoot}/in`);
    const answers = [];
    const before = core.FS.cwd();
    core.FS.chdir(`${setRoot}/in`);
    try {
      for (const words of runs) {
        const outcome = core.run(words.join('\n'), japanese, 0);
        answers.push({ status: outcome.status, err: outcome.err, out: new TextDecoder().decode(core.output()) });
        if (outcome.status !== 0 && !exists(core, `${setRoot}/out`)) break;
      }
    } finally {
      core.FS.chdir(before);
    }
    const files = {};
    collectFiles(core.FS, `${setRoot}/palette`, `${setRoot}/palette`, files);
    collectFiles(core.FS, `${setRoot}/out`, `${setRoot}/out`, files);
    return { runs: answers, zip: zipStored(files) };
  },
};

// ---- A .zip of stored (uncompressed) files, names in UTF-8. ----

const zipCrcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function zipCrc(bytes) {
  let c = 0xffffffff;
  for (let i = 0; i < bytes.length; i++) c = zipCrcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// files: {name: bytes}, written in the order given. A fixed date (1 Jan
// 1980): the same files give the same archive.
function zipStored(files) {
  const encoder = new TextEncoder();
  const entries = Object.entries(files).map(([name, bytes]) => ({ name: encoder.encode(name), bytes, crc: zipCrc(bytes) }));
  const localSize = entries.reduce((sum, e) => sum + 30 + e.name.length + e.bytes.length, 0);
  const centralSize = entries.reduce((sum, e) => sum + 46 + e.name.length, 0);
  const zip = new Uint8Array(localSize + centralSize + 22);
  const view = new DataView(zip.buffer);
  let at = 0;
  const u16 = (value) => { view.setUint16(at, value, true); at += 2; };
  const u32 = (value) => { view.setUint32(at, value, true); at += 4; };
  const common = (e) => {
    u16(20); u16(0x0800); u16(0); u16(0); u16(0x21);  // version, UTF-8 names, stored, time, date
    u32(e.crc); u32(e.bytes.length); u32(e.bytes.length); u16(e.name.length); u16(0);
  };
  for (const e of entries) {
    e.offset = at;
    u32(0x04034b50);
    common(e);
    zip.set(e.name, at);
    at += e.name.length;
    zip.set(e.bytes, at);
    at += e.bytes.length;
  }
  const central = at;
  for (const e of entries) {
    u32(0x02014b50);
    u16(20);
    common(e);
    u16(0); u16(0); u16(0); u32(0); u32(e.offset);
    zip.set(e.name, at);
    at += e.name.length;
  }
  u32(0x06054b50); u16(0); u16(0); u16(entries.length); u16(entries.length);
  u32(centralSize); u32(central); u16(0);
  return zip;
}

// ---- The page's part. ----

const setCaptions = {
  ja: {
    spritesTab: 'スプライトセット', title: 'スプライトセット: 多くの画像を一度にリストに',
    addPictures: '画像を追加', addFolder: 'フォルダーを追加', removeAll: 'すべて外す',
    command: 'コマンド', direct: 'direct (色ワード)', indexed: 'indexed (カラーテーブルと番号)', palette: 'palette (パレットのみ)',
    reading: '読み込み', transparentAs: 'アルファがカット未満のピクセル', asIs: 'そのまま', asWhite: '白', asBlack: '黒',
    asClear: '透明 (色ワード 0)', alphaCut: 'アルファのカット', listing: 'リスト', hex: '16 進数データ', sprite: 'スプライトデータ',
    white: '白を透明に', black: '黒を透明に', rtf: 'RTF で', shape: 'シートとセル', pad: '幅を 8 の倍数に広げる',
    tileWidth: 'セルの幅', tileHeight: 'セルの高さ', margin: '余白', spacing: 'すき間', skipEmpty: '空のセルを飛ばす',
    unique: '同じセルは一度だけ', export: '画像も PNG で書き出す (export)', flips: '反転も同じとする', noFlips: 'しない', map: 'タイルマップも書く', frame: 'フレーム',
    keepFolders: 'フォルダーを保つ', colours: '色', reduce: '減色', reduceDefault: '既定 (32768)', reduceAuto: '自動',
    reduceNone: 'しない', colourBudget: '色数 (1–256)', dither: 'ディザ', ditherNone: 'なし', ditherOrdered: 'ordered',
    ditherDiffusion: 'diffusion', addend: '色番号加数', paletteFrom: 'パレット', paletteNone: 'なし (画像ごと)',
    paletteSet: 'セットから作る', paletteFile: 'ファイル', paletteKind: 'パレットの形式', choosePalette: 'パレットを選ぶ',
    nearest: '無い色は最も近い色に', run: 'リストを作る', saveZip: '.zip で保存', commandLine: '同じことをする quintarel のコマンド',
    noPictures: '画像がありません', noPalette: 'パレットのファイルがありません',
    summary: (files, failed) => `${files} 個のファイルを作りました` + (failed ? `。${failed} 個の画像は失敗しました` : ''),
    cells: (columns, rows) => `${columns} x ${rows} セル`, skipped: (count) => `${count} 個の空のセルを飛ばしました`,
    remove: '外す', previewName: (name) => `${name} のプレビュー`, pictures: '画像',
    h: 'h (左右)', v: 'v (上下)', hv: 'h,v (両方)', r32768: '32768', r4096: '4096', r512: '512', r64: '64',
    'kind-gpl': '.gpl (GIMP)', 'kind-pal': '.pal (JASC-PAL)', 'kind-hex': '.hex (RRGGBB)',
    dropSet: '画像とフォルダーはこのビューにドロップしても追加できます',
  },
  en: {
    spritesTab: 'sprite set', title: 'Sprite set: many pictures listed at once',
    addPictures: 'add pictures', addFolder: 'add a folder', removeAll: 'remove all',
    command: 'command', direct: 'direct (colour words)', indexed: 'indexed (colour table and numbers)', palette: 'palette (the palette only)',
    reading: 'reading', transparentAs: 'pixels under the alpha cut', asIs: 'as they are', asWhite: 'white', asBlack: 'black',
    asClear: 'clear (colour word 0)', alphaCut: 'alpha cut', listing: 'listing', hex: 'hexadecimal data', sprite: 'sprite data',
    white: 'white as transparent', black: 'black as transparent', rtf: 'as RTF', shape: 'sheet and cells', pad: 'pad the width to a multiple of 8',
    tileWidth: 'cell width', tileHeight: 'cell height', margin: 'margin', spacing: 'spacing', skipEmpty: 'skip empty cells',
    unique: 'each distinct cell once', export: 'export the pictures as PNG too', flips: 'mirrored cells count as the same', noFlips: 'no', map: 'write tile maps', frame: 'frames',
    keepFolders: 'keep folders', colours: 'colours', reduce: 'reduce', reduceDefault: 'default (32768)', reduceAuto: 'auto',
    reduceNone: 'none', colourBudget: 'colour budget (1–256)', dither: 'dither', ditherNone: 'none', ditherOrdered: 'ordered',
    ditherDiffusion: 'diffusion', addend: 'colour-number addend', paletteFrom: 'palette', paletteNone: 'none (each picture its own)',
    paletteSet: 'made from the set', paletteFile: 'a file', paletteKind: 'palette format', choosePalette: 'choose palette',
    nearest: 'missing colours to the nearest', run: 'make listings', saveZip: 'save as .zip', commandLine: 'the quintarel commands that do the same',
    noPictures: 'No pictures', noPalette: 'No palette file',
    summary: (files, failed) => `${files} file${files === 1 ? '' : 's'} made` + (failed ? `; ${failed} picture${failed === 1 ? '' : 's'} failed` : ''),
    cells: (columns, rows) => `${columns} x ${rows} cells`, skipped: (count) => `${count} empty cell${count === 1 ? '' : 's'} skipped`,
    remove: 'remove', previewName: (name) => `preview of ${name}`, pictures: 'pictures',
    h: 'h (left–right)', v: 'v (up–down)', hv: 'h,v (both)', r32768: '32768', r4096: '4096', r512: '512', r64: '64',
    'kind-gpl': '.gpl (GIMP)', 'kind-pal': '.pal (JASC-PAL)', 'kind-hex': '.hex (RRGGBB)',
    dropSet: 'Pictures and folders can also be dropped on this view.',
  },
};

// The view, once the page has made it.
let spriteSetView = null;

const setPictureName = /\.(bmp|png|gif|pbm|pgm|ppm|pnm|pam)$/i;
// A preview is drawn at most this many pixels a side, before scaling up.
const previewSide = 1024;

function setCaption(name, ...args) {
  const text = setCaptions[language][name];
  return typeof text === 'function' ? text(...args) : text;
}

// How the pictures are read: what counts as transparent.
function readingWords({ transparentAs, alphaCut }) {
  return [...(transparentAs ? ['--transparent-as', transparentAs] : []), ...(alphaCut !== '' ? ['--alpha-cut', alphaCut] : [])];
}

// How a preview reads a picture: as the run reads it, and reduced as an
// indexed or palette run reduces it first.
function previewWords(options) {
  const reduce = options.command !== 'direct' && options.reduce ? ['--reduce', options.reduce] : [];
  return [...readingWords(options), ...reduce];
}

// The words of the set's commands from the view's controls. `picked`: the
// pictures' paths (relative to the folder the commands run in).
function setCommands(options, picked) {
  const { command } = options;
  const words = [];
  const add = (...more) => words.push(...more);
  const reading = readingWords(options);
  const colours = [];
  if (options.reduce) colours.push('--reduce', options.reduce);
  if (options.colours !== '') colours.push('--colours', options.colours);
  const tile = [];
  if (options.tileWidth !== '' || options.tileHeight !== '') {
    tile.push('--tile', `${options.tileWidth}x${options.tileHeight}`);
    if (options.margin !== '') tile.push('--margin', options.margin);
    if (options.spacing !== '') tile.push('--spacing', options.spacing);
    if (options.skipEmpty) tile.push('--skip-empty');
  }
  const runs = [];
  const paletteFile = `../palette/palette.${options.paletteKind}`;
  if (command === 'palette' || (command === 'indexed' && options.paletteFrom === 'set')) {
    runs.push(['palette', ...reading, ...colours, ...(options.pad ? ['--pad'] : []), ...tile, ...picked, '-o', paletteFile]);
    if (command === 'palette') return runs;
  }
  add(command, ...reading);
  if (!options.hex) add('--decimal');
  if (!options.sprite) add('--no-sprite');
  if (options.white) add('--white-transparent');
  if (options.black) add('--black-transparent');
  if (command === 'indexed') {
    add(...colours);
    if (options.colours !== '' && options.dither) add('--dither', options.dither);
    if (options.addend !== '') add('--addend', options.addend);
    if (options.paletteFrom === 'set') add('--palette', paletteFile);
    if (options.paletteFrom === 'file') add('--palette', `../given/${options.paletteName}`);
    if (options.paletteFrom && options.nearest) add('--nearest');
  }
  if (options.pad) add('--pad');
  if (options.frame !== '') add('--frame', options.frame);
  add(...tile);
  if (tile.length && options.unique) {
    add('--unique');
    if (options.flips) add('--flips', options.flips);
  }
  if (tile.length && options.map) add('--map', '-');
  if (options.keepFolders) add('--keep-folders');
  add('--out-dir', '../out');
  if (options.rtf) add('--rtf');
  add(...picked);
  runs.push(words);
  // Each picture also as it is listed: reduced, or moved onto the palette.
  if (options.export) {
    const onto = [];
    if (command === 'indexed') {
      onto.push(...colours);
      if (options.colours !== '' && options.dither) onto.push('--dither', options.dither);
      const palette = words.indexOf('--palette');
      if (palette >= 0) onto.push('--palette', words[palette + 1]);
      if (words.includes('--nearest')) onto.push('--nearest');
    }
    for (const path of picked) runs.push(['export', ...reading, ...onto, path, '-o', `../out/${outputBase(path, options)}.png`]);
  }
  return runs;
}

// What the names of a picture's files begin with in the out folder.
function outputBase(path, { keepFolders }) {
  const folder = keepFolders ? path.replace(/[^/]*$/, '') : '';
  return `${folder}${path.replace(/^.*\//, '').replace(/\.[^.]*$/, '')}`;
}

// A word as a shell would need it typed.
function shellWord(word) {
  return /^[\w@%+=:,./-]+$/.test(word) ? word : `'${word.replace(/'/g, `'\\''`)}'`;
}

// The commands as the artist would type them in the pictures' folder.
function commandLineText(runs) {
  return runs.map((words) => ['quintarel', ...words.map((word) => word.replace(/^\.\.\/(palette|given|out)\/?/, (_, folder) =>
    folder === 'out' ? 'out' : ''))].map(shellWord).join(' ')).join('\n');
}

// How a sheet falls into cells, as the command line cuts it.
function cellLayout(width, height, grid) {
  const columns = Math.max(0, Math.floor((width - 2 * grid.margin + grid.spacing) / (grid.cellWidth + grid.spacing)));
  const rows = Math.max(0, Math.floor((height - 2 * grid.margin + grid.spacing) / (grid.cellHeight + grid.spacing)));
  return { columns, rows };
}

class SpriteSet {
  constructor(section) {
    this.section = section;
    this.pictures = [];  // {path, name, item}
    this.nextSlot = 1;
    const files = section.querySelector('[data-role="set-files"]');
    const folder = section.querySelector('[data-role="set-folder"]');
    const paletteInput = section.querySelector('[data-role="set-palette-file"]');
    section.querySelector('[data-action="add-pictures"]').addEventListener('click', () => files.click());
    section.querySelector('[data-action="add-folder"]').addEventListener('click', () => folder.click());
    section.querySelector('[data-action="choose-palette"]').addEventListener('click', () => paletteInput.click());
    for (const input of [files, folder]) {
      input.addEventListener('change', (event) => {
        const chosen = [...event.target.files].map((file) => ({ file, path: file.webkitRelativePath || file.name }));
        event.target.value = '';
        this.add(chosen);
      });
    }
    paletteInput.addEventListener('change', (event) => {
      const [file] = event.target.files;
      event.target.value = '';
      if (file) this.choosePalette(file);
    });
    this.add = command(section, this.add.bind(this));
    this.run = command(section, this.run.bind(this));
    section.querySelector('[data-action="remove-all"]').addEventListener('click', () => this.removeAll());
    section.querySelector('[data-action="run"]').addEventListener('click', () => this.run());
    section.querySelector('[data-action="zip"]').addEventListener('click', () =>
      download(this.zip, 'listings.zip', 'application/zip'));
    section.querySelector('.set-options').addEventListener('input', () => {
      // The cells a run skipped are known again only after the next run.
      for (const picture of this.pictures) picture.skipped = null;
      this.optionsChanged();
      this.refreshPreviews();
    });
    this.optionsChanged();
  }

  control(name) {
    return this.section.querySelector(`[data-set="${name}"]`);
  }

  options() {
    const options = {};
    for (const element of this.section.querySelectorAll('[data-set]')) {
      const name = element.dataset.set;
      if (element.type === 'radio') {
        if (element.checked) options[name] = element.value;
      } else if (element.type === 'checkbox') {
        options[name] = element.checked && !element.disabled;
      } else {
        options[name] = element.disabled ? '' : element.value.trim();
      }
    }
    options.paletteName = this.palette?.name ?? '';
    return options;
  }

  // Only the options the chosen command takes can be set; the grid follows the cells.
  optionsChanged() {
    for (const element of this.section.querySelectorAll('[data-set]')) element.disabled = false;
    const { command, tileWidth, tileHeight, paletteFrom, unique, transparentAs } = this.options();
    for (const element of this.section.querySelectorAll('[data-commands]')) {
      const on = element.dataset.commands.split(' ').includes(command);
      for (const input of element.matches('input, select') ? [element] : element.querySelectorAll('input, select, button')) {
        input.disabled = !on;
      }
      element.classList.toggle('off', !on);
    }
    const tiled = tileWidth !== '' && tileHeight !== '';
    for (const name of ['margin', 'spacing', 'skipEmpty', 'unique', 'map']) this.control(name).disabled ||= !tiled;
    this.control('skipEmpty').disabled ||= transparentAs !== 'clear';
    this.control('flips').disabled ||= !tiled || !unique;
    const palette = command === 'indexed' && paletteFrom !== '';
    this.control('nearest').disabled ||= !palette;
    this.section.querySelector('[data-action="choose-palette"]').disabled = command !== 'indexed' || paletteFrom !== 'file';
    this.control('paletteKind').disabled = !(command === 'palette' || (command === 'indexed' && paletteFrom === 'set'));
    this.section.querySelector('[data-role="palette-name"]').textContent = this.palette?.name ?? '';
    this.section.querySelector('[data-role="command-line"]').textContent =
      commandLineText(setCommands(this.options(), this.pictures.map((p) => p.path)));
    for (const picture of this.pictures) this.drawGrid(picture);
  }

  // Files (and folders, by the paths under them) added to the set; a name
  // already there is replaced. Other files than pictures are left out.
  async add(chosen) {
    for (const { file, path: given } of chosen) {
      const path = given.replace(/\\/g, '/').replace(/^\/+/, '').split('/').filter((part) => part && part !== '..').join('/');
      if (!setPictureName.test(path)) continue;
      const bytes = new Uint8Array(await file.arrayBuffer());
      const old = this.pictures.find((picture) => picture.path === path);
      if (old) this.forget(old);
      await ask('setWrite', { path: `in/${path}`, bytes }, [bytes.buffer]);
      const picture = { path, slot: `set-${this.nextSlot++}` };
      this.pictures.push(picture);
      this.pictures.sort((a, b) => (a.path < b.path ? -1 : a.path > b.path ? 1 : 0));
      this.listItem(picture);
      await this.preview(picture);
    }
    this.optionsChanged();
  }

  // A drop's files and folders (a folder's pictures with their paths in it).
  drop(transfer) {
    const entries = [...transfer.items].map((item) => item.webkitGetAsEntry?.()).filter(Boolean);
    if (entries.length === 0) return this.add([...transfer.files].map((file) => ({ file, path: file.name })));
    const walk = async (entry, into) => {
      if (entry.isFile) {
        const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
        into.push({ file, path: entry.fullPath });
        return into;
      }
      const reader = entry.createReader();
      for (;;) {
        const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
        if (batch.length === 0) break;
        for (const child of batch) await walk(child, into);
      }
      return into;
    };
    return (async () => {
      const chosen = [];
      for (const entry of entries) await walk(entry, chosen);
      return this.add(chosen);
    })();
  }

  listItem(picture) {
    const list = this.section.querySelector('[data-role="set-pictures"]');
    const item = document.createElement('li');
    item.dataset.picture = picture.path;
    const name = document.createElement('span');
    name.className = 'name';
    name.textContent = picture.path;
    const facts = document.createElement('span');
    facts.className = 'facts';
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.textContent = setCaption('remove');
    remove.setAttribute('aria-label', `${setCaption('remove')} ${picture.path}`);
    remove.addEventListener('click', () => {
      this.forget(picture);
      this.optionsChanged();
    });
    const canvas = document.createElement('canvas');
    canvas.setAttribute('role', 'img');
    canvas.setAttribute('aria-label', setCaption('previewName', picture.path));
    const messages = document.createElement('p');
    messages.className = 'messages';
    messages.dataset.role = 'picture-messages';
    item.append(name, remove, facts, canvas, messages);
    picture.item = item;
    const index = this.pictures.indexOf(picture);
    list.insertBefore(item, list.children[index] ?? null);
  }

  forget(picture) {
    this.pictures.splice(this.pictures.indexOf(picture), 1);
    picture.item.remove();
    ask('setRemove', { path: `in/${picture.path}` });
    ask('forgetShown', { slot: picture.slot });
  }

  removeAll() {
    for (const picture of [...this.pictures]) this.forget(picture);
    this.optionsChanged();
  }

  async choosePalette(file) {
    const name = file.name.replace(/[\/\\]/g, '_');
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (this.palette) await ask('setRemove', { path: `given/${this.palette.name}` });
    await ask('setWrite', { path: `given/${name}`, bytes }, [bytes.buffer]);
    this.palette = { name };
    this.optionsChanged();
  }

  // The previews again where the options read the pictures otherwise now.
  async refreshPreviews() {
    if (this.refreshing) {
      this.refreshAgain = true;
      return;
    }
    this.refreshing = true;
    this.section.dataset.previewing = 'true';
    try {
      do {
        this.refreshAgain = false;
        for (const picture of [...this.pictures]) {
          if (!this.pictures.includes(picture) || picture.read === previewWords(this.options()).join(' ')) continue;
          await this.preview(picture);
          this.drawGrid(picture);
        }
      } while (this.refreshAgain);
    } finally {
      this.refreshing = false;
      delete this.section.dataset.previewing;
    }
  }

  // The picture as it is read (alpha rule and cut, the reductions), kept by the worker;
  // a sheet larger than the preview shows its top left.
  async preview(picture) {
    const reading = previewWords(this.options());
    const words = ['export', ...reading, `${setRoot}/in/${picture.path}`, '-o', '-'];
    const answer = await ask('run', { words, japanese: japanese(), outputs: ['-'], pixels: true, slot: picture.slot,
      box: { width: previewSide, height: previewSide } });
    const messages = picture.item.querySelector('[data-role="picture-messages"]');
    picture.read = reading.join(' ');
    if (answer.status !== 0) {
      picture.size = null;
      messages.textContent = answer.err.trim().replace(new RegExp(`^quintarel: ${setRoot}/in/`), 'quintarel: ');
      return;
    }
    picture.size = { width: answer.width, height: answer.height };
    picture.part = answer.part;
    messages.textContent = '';
  }

  // The preview scaled up by a whole factor, the cells' outlines over it
  // (a skipped cell crossed out once a run has told which were skipped).
  drawGrid(picture) {
    const canvas = picture.item.querySelector('canvas');
    const facts = picture.item.querySelector('.facts');
    if (!picture.size) {
      canvas.width = 0;
      canvas.height = 0;
      facts.textContent = '';
      return;
    }
    const { width, height } = picture.size;
    const part = picture.part;
    const factor = Math.max(1, Math.min(8, Math.floor(256 / Math.max(part.width, part.height, 1))));
    canvas.width = part.width * factor;
    canvas.height = part.height * factor;
    const context = canvas.getContext('2d');
    if (part.width > 0) {
      const drawn = document.createElement('canvas');
      drawn.width = part.width;
      drawn.height = part.height;
      drawn.getContext('2d').putImageData(new ImageData(part.pixels.slice(), part.width, part.height), 0, 0);
      context.imageSmoothingEnabled = false;
      context.drawImage(drawn, 0, 0, canvas.width, canvas.height);
    }
    const options = this.options();
    const grid = { cellWidth: Number(options.tileWidth), cellHeight: Number(options.tileHeight),
      margin: Number(options.margin || 0), spacing: Number(options.spacing || 0) };
    let text = `${width} x ${height}`;
    delete canvas.dataset.cells;
    if (grid.cellWidth > 0 && grid.cellHeight > 0) {
      const { columns, rows } = cellLayout(width, height, grid);
      text += `, ${setCaption('cells', columns, rows)}`;
      canvas.dataset.cells = `${columns}x${rows}`;
      const skipped = picture.skipped ?? new Set();
      context.lineWidth = 1;
      for (let row = 0; row < rows; row++) {
        for (let column = 0; column < columns; column++) {
          const x = (grid.margin + column * (grid.cellWidth + grid.spacing)) * factor;
          const y = (grid.margin + row * (grid.cellHeight + grid.spacing)) * factor;
          const w = grid.cellWidth * factor;
          const h = grid.cellHeight * factor;
          context.strokeStyle = '#ff00ff';
          context.strokeRect(x + 0.5, y + 0.5, w - 1, h - 1);
          if (skipped.has(row * columns + column)) {
            context.beginPath();
            context.moveTo(x, y);
            context.lineTo(x + w, y + h);
            context.moveTo(x + w, y);
            context.lineTo(x, y + h);
            context.stroke();
          }
        }
      }
      if (picture.skipped) text += `, ${setCaption('skipped', picture.skipped.size)}`;
    }
    facts.textContent = text;
  }

  async run() {
    const summary = this.section.querySelector('[data-role="set-summary"]');
    const zipButton = this.section.querySelector('[data-action="zip"]');
    zipButton.disabled = true;
    this.zip = null;
    const options = this.options();
    if (this.pictures.length === 0) return messageBox(setCaption('noPictures'), 'quintarel');
    if (options.command === 'indexed' && options.paletteFrom === 'file' && !this.palette) {
      return messageBox(setCaption('noPalette'), 'quintarel');
    }
    // The previews follow the reading options the run takes.
    for (const picture of this.pictures) {
      if (picture.read !== previewWords(options).join(' ')) await this.preview(picture);
    }
    const runs = setCommands(options, this.pictures.map((picture) => picture.path));
    const answer = await working(() => ask('setRun', { runs, japanese: japanese() }));
    const err = answer.runs.map((run) => run.err).join('');
    const notes = answer.runs.map((run) => run.out).join('');
    this.section.querySelector('[data-role="set-messages"]').textContent = `${notes}${err}`;
    // Each picture's own messages beside it, and the cells a run skipped.
    const names = this.zipNames(answer.zip);
    let failed = 0;
    const lines = err.split('\n');
    for (const picture of this.pictures) {
      const own = lines.filter((line) => line.startsWith(`quintarel: ${picture.path}:`)
        || line.startsWith(`quintarel: ${picture.path}, `));
      picture.item.querySelector('[data-role="picture-messages"]').textContent = own.join('\n');
      // A picture failed when no file came of it (a palette run: when it failed).
      const made = options.command === 'palette' ? answer.runs[0].status === 0
        : names.some((name) => name.startsWith(outputBase(picture.path, options)));
      if (!made) failed++;
      picture.skipped = options.skipEmpty && !options.unique && picture.size && options.command !== 'palette'
        ? this.skippedCells(picture, names, options) : null;
      this.drawGrid(picture);
    }
    if (names.length > 0) {
      this.zip = answer.zip;
      zipButton.disabled = false;
    }
    summary.textContent = setCaption('summary', names.length, failed);
  }

  // The files of a zip this view made, by name.
  zipNames(zip) {
    const view = new DataView(zip.buffer, zip.byteOffset, zip.byteLength);
    const count = view.getUint16(zip.length - 12, true);
    let at = view.getUint32(zip.length - 6, true);
    const names = [];
    for (let i = 0; i < count; i++) {
      const length = view.getUint16(at + 28, true);
      names.push(new TextDecoder().decode(zip.subarray(at + 46, at + 46 + length)));
      at += 46 + length;
    }
    return names;
  }

  // The cells of a sheet that no file was written for (NAME-INDEX.txt).
  skippedCells(picture, names, options) {
    const grid = { cellWidth: Number(options.tileWidth), cellHeight: Number(options.tileHeight),
      margin: Number(options.margin || 0), spacing: Number(options.spacing || 0) };
    const { columns, rows } = cellLayout(picture.size.width, picture.size.height, grid);
    const base = `${outputBase(picture.path, options)}-`;
    const listed = new Set();
    for (const name of names) {
      const match = name.startsWith(base) && /^(\d+)\.(txt|rtf)$/.exec(name.slice(base.length));
      if (match) listed.add(Number(match[1]));
    }
    const skipped = new Set();
    if (listed.size === 0) return null;
    for (let cell = 0; cell < columns * rows; cell++) if (!listed.has(cell)) skipped.add(cell);
    return skipped;
  }

  applyLanguage() {
    for (const element of document.querySelectorAll('[data-set-caption]')) {
      element.textContent = setCaption(element.dataset.setCaption);
    }
    for (const picture of this.pictures) {
      const remove = picture.item.querySelector('button');
      remove.textContent = setCaption('remove');
      remove.setAttribute('aria-label', `${setCaption('remove')} ${picture.path}`);
      picture.item.querySelector('canvas').setAttribute('aria-label', setCaption('previewName', picture.path));
      this.drawGrid(picture);
    }
  }
}
