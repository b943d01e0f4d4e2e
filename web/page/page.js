// The page and its worker. Loaded by index.html (as quintarel.js) it runs the
// page; as the module worker (core-worker.js, the core's loader with
// createQuintarel before this part) it runs the core and answers the page's
// requests, so that a long listing never freezes the page.

const inWorker = typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope;

// ---- The worker: files in the core's memory, quintarel's own commands. ----

function workerMain() {
  const progress = new Progress();
  // The page compiles the core while this worker starts, and sends it as its
  // first message (none when it could not: then this worker fetches it).
  const compiled = new Promise((resolve) => {
    self.addEventListener('message', ({ data }) => {
      if ('module' in data) resolve(data.module);
    });
  });
  const created = compiled.then((module) => createQuintarel(module ? {
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(module, imports).then((instance) => done(instance, module));
      return {};
    },
  } : {})).then((core) => {
    for (const folder of ['/in', '/out', '/session']) core.FS.mkdirTree(folder);
    progress.watchReads(core.FS);
    return core;
  });
  // The core warms up (see warmUp) only while no request waits, one small
  // step at a time: the first picture never waits for it.
  const warming = warmUpSteps();
  let waiting = 0;
  const warmWhenIdle = (core) => {
    if (warming.length === 0 || waiting > 0) return;
    setTimeout(() => {
      if (waiting > 0 || warming.length === 0) return;
      try {
        warming.shift()(core);
      } catch (error) {
        // It only saves time: should it fail, the page goes on without it.
        console.warn('warm-up failed', error);
        warming.length = 0;
      }
      warmWhenIdle(core);
    });
  };
  const ops = {
    ...spriteWorkerOps,
    write(core, { path, bytes }) {
      core.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      core.FS.writeFile(path, bytes, { canOwn: true });
      return {};
    },
    // A picture the page was given, alone in its folder.
    remove(core, { path }) {
      core.FS.unlink(path);
      core.FS.rmdir(path.slice(0, path.lastIndexOf('/')));
      return {};
    },
    // The words as typed after "quintarel"; outputs names the files to send
    // back, "-" for standard output (where listings go: straight from memory).
    // pixels: an export to "-" is shown instead: kept here for the view (its
    // slot), and sent back as the part that fills the view's picture box.
    // keep: a listing too long for the text box stays here under that name,
    // and only its first lines go back. work: the values a listing holds (one
    // a pixel) and the digits of a hexadecimal value, for its progress.
    async run(core, { words, japanese, outputs, pixels, keep, work, after, slot, box }) {
      const written = outputs.filter((path) => path !== '-');
      for (const path of written) if (exists(core, path)) core.FS.unlink(path);
      progress.start(work, after, pixels);
      // A listing's length, at most: each value with its comma, 6 characters
      // for a direct listing's ("65535,"), 4 for an indexed one's ("255,").
      const expected = work ? work.values * (work.digits + 2) : 0;
      const outcome = pixels ? core.showPicture(words.join('\n'), japanese)
        : core.run(words.join('\n'), japanese, expected);
      progress.stop();
      const answer = { status: outcome.status, err: outcome.err, files: {} };
      if (pixels) {
        if (outcome.status !== 0) {
          core.forgetShown();
          return answer;
        }
        core.keepShown(slot);
        const { width, height } = outcome;
        // Scaled up by a whole factor when it is smaller than the box.
        const scale = Math.max(1, Math.floor(Math.min(box.width / width, box.height / height)));
        const part = shownPart(core, slot, 0, 0, Math.ceil(box.width / scale), Math.ceil(box.height / scale));
        return { ...answer, width, height, scale, part };
      }
      for (const path of written) if (exists(core, path)) answer.files[path] = core.FS.readFile(path);
      if (!outputs.includes('-')) return answer;
      if (keep && outcome.status === 0 && core.output().length > longBytes) {
        answer.kept = core.keep(keep);
        const listing = core.kept(keep);
        answer.files['-'] = listing.slice(0, listing.lastIndexOf(10, shownBytes) + 1);
      } else {
        if (keep) core.drop(keep);
        answer.files['-'] = core.output().slice();
      }
      return answer;
    },
    // The part of a view's kept picture at x, y, at most width x height.
    part(core, { slot, x, y, width, height }) {
      return { part: shownPart(core, slot, x, y, width, height) };
    },
    forgetShown(core, { slot }) {
      core.forgetKeptShown(slot);
      return {};
    },
    kept(core, { slot }) {
      return { files: { '-': core.kept(slot).slice() } };
    },
    drop(core, { slot }) {
      core.drop(slot);
      return {};
    },
    rtf(core, { text, slot }) {
      return slot ? { files: { '-': core.keptRtf(slot).slice() } } : { rtf: core.rtf(text) };
    },
    boxes(core, { japanese }) {
      return { boxes: JSON.parse(core.boxTexts(japanese)), notABitmap: core.notABitmap(japanese) };
    },
    shownOnly(core, { path, japanese }) {
      return { ...core.shownOnly(path, japanese) };
    },
    shownOnlyListing(core, { path, options, japanese }) {
      return { ...core.shownOnlyListing(path, options.hex, options.sprite, options.white, options.black, japanese) };
    },
  };
  // One request at a time, in order: a request's answer may wait for the
  // browser (a picture drawn), and the core's last output must stay till then.
  let queue = created;
  self.onmessage = ({ data }) => {
    if ('module' in data) return;
    waiting++;
    queue = queue.then(async (core) => {
      try {
        const answer = await ops[data.op](core, data);
        const transfer = Object.values(answer.files ?? {}).map((bytes) => bytes.buffer);
        if (answer.part) transfer.push(answer.part.pixels.buffer);
        if (answer.zip) transfer.push(answer.zip.buffer);
        self.postMessage({ id: data.id, ...answer }, transfer);
      } catch (error) {
        self.postMessage({ id: data.id, error: String(error?.message ?? error) });
      }
      waiting--;
      warmWhenIdle(core);
      return core;
    });
  };
  created.then((core) => {
    self.postMessage({ ready: true });
    warmWhenIdle(core);
  });
}

// A command's progress as a share of its work, for the page's status line:
// half is reading the picture (how far into its file the core has read),
// half is writing (a listing's values against its pixels, or a file's
// bytes against the size its header gives); all of it is reading for a
// picture to be shown. Sent once the command has run for `after` ms, at
// most every whole percent.
class Progress {
  constructor() {
    this.running = false;
    self.quintarelProgress = (bytes, separated, digits, fileBytes) => {
      if (!this.running) return;
      if (this.work) this.written = Math.min(1, (separated + digits / this.work.digits) / this.work.values);
      else if (fileBytes) this.written = Math.min(1, bytes / fileBytes);
      this.send();
    };
  }

  start(work, after = progressAfter, readOnly = false) {
    Object.assign(this, { running: true, work, after, readOnly, read: 0, written: 0, sent: -1, began: performance.now() });
  }

  stop() {
    this.running = false;
  }

  // Every read of a picture the page wrote (under /in) counts.
  // (The memory file system's files share one table of operations, made
  // with the first folder.)
  watchReads(FS) {
    const operations = FS.filesystems.MEMFS.ops_table.file.stream;
    const read = operations.read;
    operations.read = (stream, buffer, offset, length, position) => {
      const count = read(stream, buffer, offset, length, position);
      const size = stream.node.usedBytes;
      if (this.running && size > 0 && stream.path?.startsWith('/in/')) {
        const at = (position ?? stream.position) + count;
        this.read = Math.max(this.read, Math.min(1, at / size));
        this.send();
      }
      return count;
    };
  }

  send() {
    const percent = Math.floor(this.readOnly ? 100 * this.read : 50 * (this.read + this.written));
    if (percent <= this.sent || performance.now() - this.began < this.after) return;
    this.sent = percent;
    self.postMessage({ progress: percent });
  }
}

// Steps that run each command a few times on a small picture, so that the
// browser has compiled the core's busy loops in full by the time a large
// picture comes (it compiles a WebAssembly function quickly first, and fully
// only once it has run a while). Each step is short: a request that comes
// meanwhile waits for one step at most.
function warmUpSteps() {
  const side = 192;
  const row = side * 3;
  const bytes = new Uint8Array(54 + row * side);
  const head = new DataView(bytes.buffer);
  bytes.set([0x42, 0x4d]);
  head.setUint32(2, bytes.length, true);
  head.setUint32(10, 54, true);
  for (const [at, value] of [[14, 40], [18, side], [22, side]]) head.setUint32(at, value, true);
  head.setUint16(26, 1, true);
  head.setUint16(28, 24, true);
  let seed = 1;
  for (let i = 54; i < bytes.length; i++) {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    bytes[i] = seed >>> 24;
  }
  const path = '/session/warm-up.bmp';
  const shown = [['export', path, '-o', '-'], ['export', '--reduce', '64', path, '-o', '-']];
  const listed = [['direct', '--no-sprite', path], ['direct', '--decimal', path],
    ['palette', '--reduce', '64', path, '-o', '/session/warm-up.gpl'], ['indexed', '--reduce', '64', '--no-sprite', path]];
  const steps = [(core) => core.FS.writeFile(path, bytes)];
  for (let round = 0; round < 4; round++) {
    for (const words of shown) {
      steps.push((core) => {
        core.showPicture(words.join('\n'), true);
        core.forgetShown();
      });
    }
    for (const words of listed) steps.push((core) => core.run(words.join('\n'), true, 0));
  }
  steps.push((core) => {
    core.run('info\n/session/none.bmp', true, 0);  // leaves the output empty
    core.FS.unlink(path);
    core.FS.unlink('/session/warm-up.gpl');
  });
  return steps;
}

// A part of a view's kept picture (of its pixels' rows, a copy of the
// columns asked for), inside the picture; none when the view has none.
function shownPart(core, slot, x, y, width, height) {
  const all = core.keptPixels(slot);
  const size = { width: 0, height: 0 };
  if (all.length === 0) return { x: 0, y: 0, ...size, pixels: new Uint8ClampedArray(0) };
  const [pictureWidth, pictureHeight] = core.keptSize(slot);
  x = Math.max(0, Math.min(x, pictureWidth - 1));
  y = Math.max(0, Math.min(y, pictureHeight - 1));
  width = Math.min(width, pictureWidth - x);
  height = Math.min(height, pictureHeight - y);
  const pixels = new Uint8ClampedArray(width * height * 4);
  for (let row = 0; row < height; row++) {
    const from = ((y + row) * pictureWidth + x) * 4;
    pixels.set(all.subarray(from, from + width * 4), row * width * 4);
  }
  return { x, y, width, height, pixels };
}

function exists(core, path) {
  try {
    core.FS.stat(path);
    return true;
  } catch {
    return false;
  }
}

// ---- The page. ----

// The windows' controls (windowControls, put before this module by
// assemble_site.mjs from the windows' own tables): each view's controls with
// their captions in both languages, and which the commands enable after each
// event. The page's own texts, which no window has, are these.
const captions = {
  ja: {
    velorinTab: 'Velorin', calbreyTab: 'Calbrey', decodeTab: 'decode', languageSwitch: 'English',
    transparentAs: 'アルファ 0 のピクセル', asIs: 'そのまま', asWhite: '白',
    asBlack: '黒', downloadTxt: '.txt で保存', copy: 'コピー', decodeTitle: 'リストを画像に戻す',
    openListing: 'リストを開く', decodeTransparent: '色ワード 0 を透明に',
    decodeText: '貼り付けたリストを戻す', downloadPng: 'PNG で保存', working: '処理中',
    tooLong: '(リストが長いため最初の行だけを表示しています。保存すると全体が保存されます)',
    pictureName: '画像', listingName: 'リスト', pastedListingName: '戻すリスト',
    dropHint: '画像はこのページにドロップするか、貼り付けて (Ctrl+V) 読み込むこともできます',
    decodeHint: 'リストのファイルはこのページにドロップして開くこともできます',
    leftOver: (count) => `最初のファイルだけを読み込みました。残りの ${count} 個は無視しました (画像は一度に一つだけ読み込みます)`,
  },
  en: {
    velorinTab: 'Velorin', calbreyTab: 'Calbrey', decodeTab: 'decode', languageSwitch: '日本語',
    transparentAs: 'pixels of alpha 0',
    asIs: 'as they are', asWhite: 'white', asBlack: 'black', downloadTxt: 'save as .txt',
    copy: 'copy', decodeTitle: 'A listing back into its picture', openListing: 'open listing',
    decodeTransparent: 'colour word 0 as transparent', decodeText: 'read the pasted listing',
    downloadPng: 'save as PNG', working: 'working',
    tooLong: '(the listing is long: only its first lines are shown; saving saves all of it)',
    pictureName: 'picture', listingName: 'listing', pastedListingName: 'listing to read back',
    dropHint: 'A picture can also be dropped on the page or pasted (Ctrl+V).',
    decodeHint: 'A listing file can also be dropped on the page.',
    leftOver: (count) => `Only the first file was taken; the other ${count === 1 ? 'one was' : `${count} were`} ignored`
      + ' (one picture is taken at a time).',
  },
};
// A window control's caption in the present language (of either view: a
// control both windows have is captioned alike).
function controlCaption(name) {
  for (const table of Object.values(windowControls)) {
    const control = table.controls.find((c) => c.name === name);
    if (control) return control[language];
  }
  return undefined;
}

// A listing longer than longBytes is shown by its first shownBytes (a text
// box of megabytes takes the browser seconds to lay out), and saved whole.
const longBytes = 1 << 20;
const shownBytes = 64 << 10;
// A command that has run this long shows its progress (?progress=MS sets it).
const progressAfter = Number(inWorker ? 1000 : new URLSearchParams(location.search).get('progress') ?? 1000);
// The pictures the windows show but do not list.
const shownOnlyName = /\.(ico|emf|wmf)$/i;

let language;
let worker;
// The message boxes' texts in the present language, from the core.
let boxes = Promise.resolve({});
// The windows' message for a command on an icon or a metafile.
let notABitmap = Promise.resolve('');
const pending = new Map();
let nextId = 1;

function ask(op, fields = {}, transfer = []) {
  const id = nextId++;
  return new Promise((resolve, reject) => {
    pending.set(id, { resolve, reject });
    worker.postMessage({ id, op, ...fields }, transfer);
  });
}

const japanese = () => language === 'ja';

// A long command shows how far it has come in the status line, as the
// worker tells it (see Progress).
function showProgress(percent) {
  document.getElementById('status').textContent = `${captions[language].working} ${percent} %`;
}

async function working(task) {
  document.body.classList.add('busy');
  try {
    return await task();
  } finally {
    document.getElementById('status').textContent = '';
    document.body.classList.remove('busy');
  }
}

// A message box: caption, text, one OK button.
function messageBox(text, caption) {
  const dialog = document.getElementById('message');
  dialog.querySelector('[data-role="caption"]').textContent = caption;
  dialog.querySelector('[data-role="text"]').textContent = text;
  return new Promise((resolve) => {
    dialog.addEventListener('close', resolve, { once: true });
    dialog.showModal();
  });
}

// A failure of the core, shown as the window shows an error: the message
// without quintarel's "quintarel: FILE: " in front, titled with the program.
async function errorBox(err, program) {
  let text = err.trim().split('\n')[0].replace(/^quintarel: /, '');
  for (const [boxText, caption] of Object.values(await boxes)) {
    if (text.includes(boxText)) return messageBox(boxText, caption);
  }
  return stoppedBox(text.replace(/^\/in\/[^:]*: /, ''), program);
}

// A command stopped by an error, shown as the window shows it: titled with
// the program, "." added after a message that ends in a letter or digit.
function stoppedBox(text, program) {
  if (text && text[text.length - 1] > '.') text += '.';
  return messageBox(text, program);
}

function download(bytes, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

async function showPicture(canvas, bytes, type) {
  return drawPicture(canvas, await createImageBitmap(new Blob([bytes], { type })));
}

// What the windows show of a metafile: a white area of its size.
async function showWhite(canvas, width, height) {
  if (width === 0 || height === 0) {
    clearPicture(canvas);
    Object.assign(canvas.dataset, { width, height, scale: 1 });
    return;
  }
  const white = new ImageData(width, height);
  new Uint32Array(white.data.buffer).fill(0xffffffff);
  return drawPicture(canvas, await createImageBitmap(white));
}

// Drawn scaled up by a whole factor, with crisp pixels.
// width and height: the picture's own size, when it differs from the bitmap's.
function drawPicture(canvas, bitmap, width = bitmap.width, height = bitmap.height) {
  wholePicture(canvas);
  const box = canvas.parentElement;
  const room = Math.min(box.clientWidth / width, box.clientHeight / height);
  const scale = Math.max(1, Math.floor(room));
  canvas.width = width * scale;
  canvas.height = height * scale;
  const context = canvas.getContext('2d');
  context.imageSmoothingEnabled = false;
  context.drawImage(bitmap, 0, 0, canvas.width, canvas.height);
  canvas.dataset.width = width;
  canvas.dataset.height = height;
  canvas.dataset.scale = scale;
  bitmap.close();
}

function clearPicture(canvas) {
  wholePicture(canvas);
  canvas.width = 0;
  canvas.height = 0;
}

// A view's picture as the worker keeps it: the part its box shows, drawn in
// the picture's own pixels and scaled up by the style; an extent beside it
// gives the box the whole picture's size to scroll over (see drawPart).
function drawShown(canvas, { width, height, scale, part }) {
  wholePicture(canvas);
  Object.assign(canvas.dataset, { width, height, scale });
  if (part.width < width || part.height < height) {
    canvas.classList.add('part');
    const extent = document.createElement('div');
    extent.className = 'extent';
    extent.style.width = `${width * scale}px`;
    canvas.after(extent);
  }
  drawPart(canvas, part);
}

// The part at x, y of the picture; the extent makes up the rest of its height.
function drawPart(canvas, { x, y, width, height, pixels }) {
  const scale = Number(canvas.dataset.scale);
  canvas.width = width;
  canvas.height = height;
  canvas.style.width = `${width * scale}px`;
  canvas.style.height = `${height * scale}px`;
  Object.assign(canvas.dataset, { x, y });
  const extent = canvas.parentElement.querySelector('.extent');
  if (extent) extent.style.height = `${(Number(canvas.dataset.height) - height) * scale}px`;
  if (width > 0 && height > 0) canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
}

// The canvas alone in its box again, drawn whole.
function wholePicture(canvas) {
  canvas.classList.remove('part');
  canvas.style.width = '';
  canvas.style.height = '';
  canvas.parentElement.querySelector('.extent')?.remove();
}

// Runs a view's command, marking the view busy (data-busy) until it ends,
// message boxes included, so that tests and the status line can tell.
function command(section, task) {
  return async (...args) => {
    section.dataset.busy = 'true';
    try {
      await task(...args);
    } finally {
      delete section.dataset.busy;
    }
  };
}

// One converter view: its window's controls, availability and commands.
class Converter {
  constructor(section, program) {
    this.section = section;
    this.program = program;
    this.indexed = program === 'Velorin';
    // Its window's controls: captions, and the availability row of each event.
    this.window = windowControls[program];
    this.picture = null;
    this.listing = null;
    const c = (name) => section.querySelector(`[data-component="${name}"]`);
    this.c = c;
    this.box = c('RichEdit1');
    // A picture larger than its box is drawn as far as the box shows it.
    c('Image1').parentElement.addEventListener('scroll', () => this.scrolled());
    new ResizeObserver(() => this.scrolled()).observe(c('Image1').parentElement);
    // Button1 opens the hidden file chooser: a real button, reached by Tab.
    this.chooser = section.querySelector('[data-role="picture-file"]');
    c('Button1').addEventListener('click', () => this.chooser.click());
    this.chooser.addEventListener('change', (event) => {
      const [file] = event.target.files;
      event.target.value = '';
      section.querySelector('[data-role="left-over"]').textContent = '';
      if (file) this.load(file);
    });
    for (const name of ['load', 'list', 'save', 'reduce', 'census']) this[name] = command(section, this[name].bind(this));
    c('Button2').addEventListener('click', () => this.list());
    c('Button4').addEventListener('click', () => this.save());
    c('CheckBox3').querySelector('input').addEventListener('click', () => this.optionRule());
    section.querySelector('[data-action="txt"]').addEventListener('click', () => this.saveText());
    section.querySelector('[data-action="copy"]').addEventListener('click', () => this.copy());
    this.box.addEventListener('input', () => {
      this.listing = null;
      this.extras();
    });
    if (this.indexed) {
      for (const [button, colours] of [['Button3', 32768], ['Button5', 4096], ['Button6', 512], ['Button8', 64]]) {
        c(button).addEventListener('click', () => this.reduce(colours));
      }
      c('Button7').addEventListener('click', () => this.census());
      c('CheckBox5').querySelector('input').addEventListener('click', (event) => {
        if (event.target.checked) this.fixed = this.table;
      });
      this.fixed = null;
    }
    this.apply('ProgramStart');
  }

  ticked(name) {
    return this.c(name).querySelector('input').checked;
  }

  enable(changes) {
    for (const [name, on] of Object.entries(changes)) {
      this.input(name).disabled = !on;
      if (name === 'Button1') this.chooser.disabled = !on;
    }
  }

  // The window's availability row for `event`.
  apply(event) {
    this.enable(this.window.events[event]);
  }

  // The switched controls' states, to be restored with enable().
  states() {
    return Object.fromEntries(this.window.columns.map((name) => [name, !this.input(name).disabled]));
  }

  input(name) {
    const control = this.c(name);
    return control.matches('button') ? control : control.querySelector('input');
  }

  optionRule() {
    const sprite = this.ticked('CheckBox3');
    for (const name of ['CheckBox1', 'CheckBox4']) {
      const input = this.c(name).querySelector('input');
      if (!sprite) input.checked = false;
      this.enable({ [name]: sprite });
    }
  }

  readingWords() {
    const as = this.section.querySelector('[data-option="transparent-as"]').value;
    return as ? ['--transparent-as', as] : [];
  }

  listingWords() {
    const words = [];
    if (!this.ticked('CheckBox2')) words.push('--decimal');
    if (!this.ticked('CheckBox3')) words.push('--no-sprite');
    if (this.ticked('CheckBox1')) words.push('--white-transparent');
    if (this.ticked('CheckBox4')) words.push('--black-transparent');
    return words;
  }

  reductionWords() {
    return this.picture.reductions.flatMap((n) => ['--reduce', String(n)]);
  }

  async run(words, outputs, more = {}) {
    return working(() => ask('run', { words, japanese: japanese(), outputs, after: progressAfter, ...more }));
  }

  // The picture as it is now (after its reductions), shown in Image1.
  async show() {
    if (this.picture.shownOnly) {
      if (this.picture.reductions.length === 0) return this.showShownOnly();
      // As the window: an icon or a metafile has no pixels to reduce.
      await stoppedBox(await notABitmap, this.program);
      return false;
    }
    const words = ['export', ...this.reductionWords(), ...this.readingWords(), this.picture.path, '-o', '-'];
    const box = this.c('Image1').parentElement;
    const answer = await this.run(words, ['-'],
      { pixels: true, slot: this.program, box: { width: box.clientWidth, height: box.clientHeight } });
    if (answer.status !== 0) {
      await errorBox(answer.err, this.program);
      return false;
    }
    box.scrollTo(0, 0);
    drawShown(this.c('Image1'), answer);
    await this.scrolled();
    return true;
  }

  // The picture box scrolled over a large picture: the part now in sight,
  // asked for again while it scrolls on.
  async scrolled() {
    const canvas = this.c('Image1');
    if (!canvas.classList.contains('part')) return;
    if (this.scrolling) {
      this.scrollAgain = true;
      return;
    }
    this.scrolling = true;
    try {
      do {
        this.scrollAgain = false;
        const box = canvas.parentElement;
        const scale = Number(canvas.dataset.scale);
        // As much as the box shows, now that it may have scroll bars.
        const asked = { slot: this.program, x: Math.floor(box.scrollLeft / scale), y: Math.floor(box.scrollTop / scale),
          width: Math.ceil(box.clientWidth / scale), height: Math.ceil(box.clientHeight / scale) };
        const { part } = await ask('part', asked);
        if (canvas.classList.contains('part')) drawPart(canvas, part);
      } while (this.scrollAgain);
    } finally {
      this.scrolling = false;
    }
  }

  // An icon is drawn as the browser reads it, at the size the core gives;
  // a metafile as the windows show it, a white area of its size.
  async showShownOnly() {
    const { path, file } = this.picture;
    const shown = await ask('shownOnly', { path, japanese: japanese() });
    if (shown.failure) {
      await stoppedBox(shown.failure, this.program);
      return false;
    }
    const canvas = this.c('Image1');
    ask('forgetShown', { slot: this.program });
    if (shown.kind === 'icon') {
      const icon = await createImageBitmap(new Blob([file], { type: 'image/x-icon' })).catch(() => null);
      if (icon) drawPicture(canvas, icon, shown.width, shown.height);
      else await showWhite(canvas, shown.width, shown.height);
    } else {
      await showWhite(canvas, shown.width, shown.height);
    }
    return true;
  }

  async load(file) {
    const name = file.name.replace(/[\/\\]/g, '_') || 'picture.png';
    const path = `/in/${this.program}/${nextId}/${name}`;
    const shownOnly = shownOnlyName.test(name);
    const bytes = new Uint8Array(await file.arrayBuffer());
    await ask('write', { path, bytes }, [bytes.buffer]);  // handed over, not copied
    const previous = this.picture;
    this.picture = { path, name, reductions: [], shownOnly, file };
    if (!(await this.show())) {
      ask('remove', { path });
      this.picture = previous;
      return;
    }
    if (previous) ask('remove', { path: previous.path });
    const canvas = this.c('Image1');
    this.apply('PictureLoaded');
    this.setText('');
    this.c('Label1').textContent = `${this.window.sizeLabels.Label1}${canvas.dataset.width}`;
    this.c('Label2').textContent = `${this.window.sizeLabels.Label2}${canvas.dataset.height}`;
    if (this.indexed) this.setLabel3(null);
  }

  setLabel3(count) {
    const label = this.c('Label3');
    label.dataset.count = count ?? '';
    label.textContent = count ?? controlCaption('Label3');
  }

  async reduce(colours) {
    this.apply('ReductionBegins');
    this.picture.reductions.push(colours);
    if (await this.show()) this.apply('ReductionEnds');
    else this.apply('CommandStopped');
  }

  async census() {
    if (this.picture.shownOnly) return stoppedBox(await notABitmap, this.program);
    const table = `/out/census.gpl`;
    const words = ['palette', ...this.reductionWords(), ...this.readingWords(), this.picture.path, '-o', table];
    const answer = await this.run(words, [table]);
    if (answer.status !== 0) return errorBox(answer.err, this.program);
    const text = new TextDecoder().decode(answer.files[table]);
    const count = text.split('\n').filter((line) => /^\s*\d+\s+\d+\s+\d+/.test(line)).length;
    this.table = answer.files[table];
    this.setLabel3(String(count));
    this.apply('CensusSucceeds');
  }

  // Calbrey's listing of an icon or a metafile: what the window's listing
  // wrote before it stopped, then its message.
  async listShownOnly() {
    const answer = await ask('shownOnlyListing', { path: this.picture.path, japanese: japanese(),
      options: { hex: this.ticked('CheckBox2'), sprite: this.ticked('CheckBox3'), white: this.ticked('CheckBox1'),
        black: this.ticked('CheckBox4') } });
    if (answer.size) {
      const [text, caption] = (await boxes).size;
      return messageBox(text, caption);
    }
    this.apply('ListingBegins');
    this.setText(answer.text);
    if (!answer.failure) return this.apply('ListingEnds');
    this.apply('ListingStopped');
    return stoppedBox(answer.failure, this.program);
  }

  async list() {
    if (this.picture.shownOnly && !this.indexed) return this.listShownOnly();
    if (this.picture.shownOnly) return stoppedBox(await notABitmap, this.program);
    const output = '-';
    const words = [this.indexed ? 'indexed' : 'direct', ...this.listingWords()];
    if (this.indexed) {
      words.push(...this.reductionWords(), '--addend', this.c('Edit1').value);
      if (this.ticked('CheckBox5') && this.fixed) {
        await ask('write', { path: '/session/fixed.gpl', bytes: this.fixed.slice() });
        words.push('--palette', '/session/fixed.gpl');
      }
    }
    words.push(...this.readingWords(), this.picture.path);
    const before = this.states();
    this.apply('ListingBegins');
    const canvas = this.c('Image1');
    // A hexadecimal value has 4 digits in a direct listing, 2 in an indexed one.
    const work = { values: Number(canvas.dataset.width) * Number(canvas.dataset.height), digits: this.indexed ? 2 : 4 };
    const answer = await this.run(words, [output], { keep: this.program, work });
    if (answer.status !== 0) {
      // A check that fails changes nothing: the buttons are as they were.
      this.enable(before);
      return errorBox(answer.err, this.program);
    }
    this.setText(answer.files[output], answer.kept);
    this.apply('ListingEnds');
  }

  // The text box shows the listing; of a long one (`kept` bytes, held by
  // the worker) its first lines, read-only.
  setText(bytes, kept) {
    if (this.listing && !kept) ask('drop', { slot: this.program });
    this.listing = kept ? { length: kept } : null;
    const text = typeof bytes === 'string' ? bytes : new TextDecoder().decode(bytes);
    this.box.value = kept ? `${text}${captions[language].tooLong}\n` : text;
    this.box.readOnly = Boolean(kept);
    this.extras();
  }

  // The whole listing as bytes: the kept one from the worker, or the box's text.
  async fullBytes() {
    if (!this.listing) return new TextEncoder().encode(this.box.value);
    return (await working(() => ask('kept', { slot: this.program }))).files['-'];
  }

  async copy() {
    const text = this.listing ? new TextDecoder().decode(await this.fullBytes()) : this.box.value;
    await navigator.clipboard.writeText(text);
  }

  extras() {
    const any = this.box.value !== '';
    for (const action of ['txt', 'copy']) this.section.querySelector(`[data-action="${action}"]`).disabled = !any;
  }

  baseName() {
    return (this.picture?.name ?? 'listing').replace(/\.[^.]*$/, '');
  }

  // What the window saves: the text box's lines as an RTF document.
  async save() {
    const asked = this.listing ? { slot: this.program } : { text: this.box.value };
    const answer = await working(() => ask('rtf', asked));
    download(answer.rtf ?? answer.files['-'], `${this.baseName()}.rtf`, 'application/rtf');
    this.setText('');
    this.apply('TextSaved');
  }

  async saveText() {
    download(this.listing ? await this.fullBytes() : this.box.value, `${this.baseName()}.txt`, 'text/plain');
  }
}

// The decode view: a listing (file, drop or paste) back into its picture.
class Decoder {
  constructor(section) {
    this.section = section;
    this.text = section.querySelector('[data-role="listing"]');
    const chooser = section.querySelector('[data-role="listing-file"]');
    section.querySelector('[data-action="open"]').addEventListener('click', () => chooser.click());
    chooser.addEventListener('change', (event) => {
      const [file] = event.target.files;
      event.target.value = '';
      if (file) this.load(file);
    });
    this.load = command(section, this.load.bind(this));
    this.decode = command(section, this.decode.bind(this));
    section.querySelector('[data-action="decode"]').addEventListener('click', () =>
      this.decode(new TextEncoder().encode(this.text.value), 'listing.txt'));
    section.querySelector('[data-action="png"]').addEventListener('click', () =>
      download(this.png, `${this.name}.png`, 'image/png'));
  }

  async load(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    this.text.value = bytes.length <= longBytes ? new TextDecoder().decode(bytes) : '';
    await this.decode(bytes, file.name.replace(/[\/\\]/g, '_'));
  }

  async decode(bytes, name) {
    const path = `/in/decode/${name}`;
    const output = '/out/decoded.png';
    await ask('write', { path, bytes }, [bytes.buffer]);  // handed over, not copied
    const words = ['decode'];
    if (this.section.querySelector('[data-option="transparent"]').checked) words.push('--transparent');
    words.push(path, '-o', output);
    const answer = await working(() => ask('run', { words, japanese: japanese(), outputs: [output] }));
    const canvas = this.section.querySelector('[data-component="Image1"]');
    const button = this.section.querySelector('[data-action="png"]');
    if (answer.status !== 0) {
      clearPicture(canvas);
      button.disabled = true;
      return errorBox(answer.err, 'decode');
    }
    this.png = answer.files[output];
    this.name = name.replace(/\.[^.]*$/, '');
    await showPicture(canvas, this.png, 'image/png');
    button.disabled = false;
  }
}

function applyLanguage() {
  document.documentElement.lang = language;
  for (const element of document.querySelectorAll('[data-caption]')) {
    element.textContent = controlCaption(element.dataset.caption) ?? captions[language][element.dataset.caption];
  }
  for (const element of document.querySelectorAll('[data-label]')) {
    element.setAttribute('aria-label', captions[language][element.dataset.label]);
  }
  spriteSetView?.applyLanguage();
  for (const note of document.querySelectorAll('[data-role="left-over"]')) note.textContent = '';
  for (const label of document.querySelectorAll('[data-component="Label3"]')) {
    if (!label.dataset.count) label.textContent = controlCaption('Label3');
  }
  const texts = ask('boxes', { japanese: japanese() });
  boxes = texts.then((answer) => answer.boxes);
  notABitmap = texts.then((answer) => answer.notABitmap);
}

function showView() {
  const wanted = location.hash.slice(1) || 'velorin';
  const name = ['velorin', 'calbrey', 'decode', 'sprites'].includes(wanted) ? wanted : 'velorin';
  for (const section of document.querySelectorAll('[data-view]')) section.hidden = section.dataset.view !== name;
  for (const link of document.querySelectorAll('nav a')) {
    link.toggleAttribute('aria-current', link.hash === `#${name}`);
    if (link.hash === `#${name}`) link.setAttribute('aria-current', 'page');
  }
  return name;
}

async function pageMain() {
  const asked = new URLSearchParams(location.search).get('lang');
  language = asked ?? localStorage.getItem('quintarel-language') ??
    (navigator.language.startsWith('ja') ? 'ja' : 'en');
  if (!captions[language]) language = 'en';
  // The core compiles here while the worker starts (it would fetch it only
  // once it has started), and goes to it as its first message.
  const wasm = new URL('quintarel.wasm', import.meta.url);
  const compiled = WebAssembly.compileStreaming(fetch(wasm))
    .catch(() => fetch(wasm).then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)))
    .catch(() => null);
  worker = new Worker(new URL('core-worker.js', import.meta.url), { type: 'module' });
  compiled.then((module) => worker.postMessage({ module }));
  const ready = new Promise((resolve) => {
    worker.onmessage = ({ data }) => {
      if (data.ready) return resolve();
      if (data.progress !== undefined) return showProgress(data.progress);
      const { resolve: done, reject } = pending.get(data.id);
      pending.delete(data.id);
      if (data.error) reject(new Error(data.error));
      else done(data);
    };
  });
  const views = {
    velorin: new Converter(document.querySelector('[data-view="velorin"]'), 'Velorin'),
    calbrey: new Converter(document.querySelector('[data-view="calbrey"]'), 'Calbrey'),
    decode: new Decoder(document.querySelector('[data-view="decode"]')),
    sprites: new SpriteSet(document.querySelector('[data-view="sprites"]')),
  };
  spriteSetView = views.sprites;
  window.addEventListener('hashchange', showView);
  showView();
  document.getElementById('language').addEventListener('click', () => {
    language = japanese() ? 'en' : 'ja';
    localStorage.setItem('quintarel-language', language);
    applyLanguage();
  });

  // A picture (or a listing) dropped on the page or pasted goes to the open
  // view; of several, the first, and a window view says how many it left.
  const take = (file, others = 0) => {
    const view = views[showView()];
    if (view instanceof Decoder) return view.load(file);
    const note = view.section.querySelector('[data-role="left-over"]');
    if (view.c('Button1').disabled) return;
    note.textContent = others ? captions[language].leftOver(others) : '';
    view.load(file);
  };
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    if (views[showView()] instanceof SpriteSet) return views.sprites.drop(event.dataTransfer);
    const [file, ...others] = event.dataTransfer.files;
    if (file) take(file, others.length);
  });
  document.addEventListener('paste', (event) => {
    const [file, ...others] = event.clipboardData.files;
    if (!file) return;
    event.preventDefault();
    if (views[showView()] instanceof SpriteSet) {
      return views.sprites.add([file, ...others].map((one) => ({ file: one, path: one.name || 'pasted.png' })));
    }
    take(file.name ? file : new File([file], 'pasted.png', { type: file.type }), others.length);
  });

  if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
  }
  // The page takes a picture at once; its first command waits for the core.
  applyLanguage();
  document.body.dataset.ready = 'true';
  await ready;
  await boxes;
  document.body.dataset.core = 'ready';
}

if (inWorker) workerMain();
else pageMain();
