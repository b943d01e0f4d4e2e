// The page and its worker, one module. Loaded by index.html it runs the page;
// loaded again as a module worker it runs the core (createQuintarel, built
// into this file before this part) and answers the page's requests, so that
// a long listing never freezes the page.

const inWorker = typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope;

// ---- The worker: files in the core's memory, quintarel's own commands. ----

function workerMain() {
  const ready = createQuintarel().then((core) => {
    for (const folder of ['/in', '/out', '/session']) core.FS.mkdirTree(folder);
    return core;
  });
  const ops = {
    write(core, { path, bytes }) {
      core.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      core.FS.writeFile(path, bytes);
      return {};
    },
    // The words as typed after "quintarel"; outputs names the files to send
    // back, "-" for standard output (where listings go: straight from memory).
    run(core, { words, japanese, outputs }) {
      const written = outputs.filter((path) => path !== '-');
      for (const path of written) if (exists(core, path)) core.FS.unlink(path);
      const outcome = core.run(words.join('\n'), japanese);
      const files = {};
      for (const path of written) if (exists(core, path)) files[path] = core.FS.readFile(path);
      if (outputs.includes('-')) files['-'] = core.output().slice();
      return { status: outcome.status, err: outcome.err, files };
    },
    rtf(core, { text }) {
      return { rtf: core.rtf(text) };
    },
    boxes(core, { japanese }) {
      return { boxes: JSON.parse(core.boxTexts(japanese)) };
    },
  };
  self.onmessage = async ({ data }) => {
    const core = await ready;
    try {
      const answer = ops[data.op](core, data);
      const transfer = Object.values(answer.files ?? {}).map((bytes) => bytes.buffer);
      self.postMessage({ id: data.id, ...answer }, transfer);
    } catch (error) {
      self.postMessage({ id: data.id, error: String(error?.message ?? error) });
    }
  };
  ready.then(() => self.postMessage({ ready: true }));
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

// Captions: the windows' Japanese, or the English of the README's glossary.
const captions = {
  ja: {
    velorinTab: 'Velorin', calbreyTab: 'Calbrey', decodeTab: 'decode', languageSwitch: 'English',
    Button1: '画像読込', Button2: 'Text作成', Button4: 'Text保存', Button3: '32768色へ減色',
    Button5: '4096色へ減色', Button6: '512色へ減色', Button7: '256カラーチェック', Button8: '64色へ減色',
    CheckBox1: '白を透明色に', CheckBox2: '16進数データ', CheckBox3: 'スプライトデータ ',
    CheckBox4: '黒を透明色に', CheckBox5: 'パレット固定', Label4: '使用色数：', Label5: '色番号加数',
    notMeasured: '未測定', transparentAs: 'アルファ 0 のピクセル', asIs: 'そのまま', asWhite: '白',
    asBlack: '黒', downloadTxt: '.txt で保存', copy: 'コピー', decodeTitle: 'リストを画像に戻す',
    openListing: 'リストを開く', decodeTransparent: '色ワード 0 を透明に',
    decodeText: '貼り付けたリストを戻す', downloadPng: 'PNG で保存', working: '処理中',
    tooLong: '(リストが長いため最初の行だけを表示しています。保存すると全体が保存されます)',
  },
  en: {
    velorinTab: 'Velorin', calbreyTab: 'Calbrey', decodeTab: 'decode', languageSwitch: '日本語',
    Button1: 'load picture', Button2: 'make text', Button4: 'save text',
    Button3: 'reduce to 32768 colours', Button5: 'reduce to 4096 colours',
    Button6: 'reduce to 512 colours', Button7: '256-colour check', Button8: 'reduce to 64 colours',
    CheckBox1: 'white as transparent', CheckBox2: 'hexadecimal data', CheckBox3: 'sprite data',
    CheckBox4: 'black as transparent', CheckBox5: 'fixed palette', Label4: 'colours used:',
    Label5: 'colour-number addend', notMeasured: 'not measured', transparentAs: 'pixels of alpha 0',
    asIs: 'as they are', asWhite: 'white', asBlack: 'black', downloadTxt: 'save as .txt',
    copy: 'copy', decodeTitle: 'A listing back into its picture', openListing: 'open listing',
    decodeTransparent: 'colour word 0 as transparent', decodeText: 'read the pasted listing',
    downloadPng: 'save as PNG', working: 'working',
    tooLong: '(the listing is long: only its first lines are shown; saving saves all of it)',
  },
};
// A listing longer than longBytes is shown by its first shownBytes (a text
// box of megabytes takes the browser seconds to lay out), and saved whole.
const longBytes = 1 << 20;
const shownBytes = 256 << 10;

let language;
let worker;
// The message boxes' texts in the present language, from the core.
let boxes = Promise.resolve({});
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

// A long command shows how long it has run, in the status line.
async function working(task) {
  const status = document.getElementById('status');
  const start = performance.now();
  const timer = setInterval(() => {
    const seconds = (performance.now() - start) / 1000;
    if (seconds >= 1) status.textContent = `${captions[language].working} ${seconds.toFixed(1)} s`;
  }, 100);
  document.body.classList.add('busy');
  try {
    return await task();
  } finally {
    clearInterval(timer);
    status.textContent = '';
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
  text = text.replace(/^\/in\/[^:]*: /, '');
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
  const bitmap = await createImageBitmap(new Blob([bytes], { type }));
  const box = canvas.parentElement;
  const room = Math.min(box.clientWidth / bitmap.width, box.clientHeight / bitmap.height);
  const scale = Math.max(1, Math.floor(room));
  canvas.width = bitmap.width * scale;
  canvas.height = bitmap.height * scale;
  const context = canvas.getContext('2d');
  context.imageSmoothingEnabled = false;
  context.drawImage(bitmap, 0, 0, canvas.width, canvas.height);
  canvas.dataset.width = bitmap.width;
  canvas.dataset.height = bitmap.height;
  canvas.dataset.scale = scale;
}

function clearPicture(canvas) {
  canvas.width = 0;
  canvas.height = 0;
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
    this.picture = null;
    this.listing = null;
    const c = (name) => section.querySelector(`[data-component="${name}"]`);
    this.c = c;
    this.box = c('RichEdit1');
    c('Button1').querySelector('input').addEventListener('change', (event) => {
      const [file] = event.target.files;
      event.target.value = '';
      if (file) this.load(file);
    });
    for (const name of ['load', 'list', 'save', 'reduce', 'census']) this[name] = command(section, this[name].bind(this));
    c('Button2').addEventListener('click', () => this.list());
    c('Button4').addEventListener('click', () => this.save());
    c('CheckBox3').querySelector('input').addEventListener('click', () => this.optionRule());
    section.querySelector('[data-action="txt"]').addEventListener('click', () => this.saveText());
    section.querySelector('[data-action="copy"]').addEventListener('click', () =>
      navigator.clipboard.writeText(this.fullText()));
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
  }

  ticked(name) {
    return this.c(name).querySelector('input').checked;
  }

  enable(changes) {
    for (const [name, on] of Object.entries(changes)) {
      const control = this.c(name);
      const input = control.matches('button') ? control : control.querySelector('input');
      input.disabled = !on;
      control.setAttribute('aria-disabled', String(!on));
    }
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

  async run(words, outputs) {
    return working(() => ask('run', { words, japanese: japanese(), outputs }));
  }

  // The picture as it is now (after its reductions), shown in Image1.
  async show() {
    const words = ['export', ...this.reductionWords(), ...this.readingWords(), this.picture.path, '-o', '-'];
    const answer = await this.run(words, ['-']);
    if (answer.status !== 0) {
      await errorBox(answer.err, this.program);
      return false;
    }
    await showPicture(this.c('Image1'), answer.files['-'], 'image/bmp');
    return true;
  }

  async load(file) {
    const name = file.name.replace(/[\/\\]/g, '_') || 'picture.png';
    const path = `/in/${this.program}/${name}`;
    await ask('write', { path, bytes: new Uint8Array(await file.arrayBuffer()) });
    const previous = this.picture;
    this.picture = { path, name, reductions: [] };
    if (!(await this.show())) {
      this.picture = previous;
      return;
    }
    const canvas = this.c('Image1');
    if (this.indexed) {
      this.enable({ Button2: false, Button3: true, Button4: false, Button5: true, Button6: true,
        Button7: false, Button8: true });
    } else {
      this.enable({ Button2: true, Button4: false });
    }
    this.setText('');
    this.c('Label1').textContent = `Width  : ${canvas.dataset.width}`;
    this.c('Label2').textContent = `Height : ${canvas.dataset.height}`;
    if (this.indexed) this.setLabel3(null);
  }

  setLabel3(count) {
    const label = this.c('Label3');
    label.dataset.count = count ?? '';
    label.textContent = count ?? captions[language].notMeasured;
  }

  async reduce(colours) {
    this.enable({ Button1: false, Button2: false, Button3: false, Button5: false, Button6: false,
      Button7: false, Button8: false });
    this.picture.reductions.push(colours);
    const shown = await this.show();
    this.enable({ Button1: true });
    if (!shown) return;
    this.enable({ Button2: false, Button3: true, Button5: true, Button6: true, Button7: true, Button8: true });
  }

  async census() {
    const table = `/out/census.gpl`;
    const words = ['palette', ...this.reductionWords(), ...this.readingWords(), this.picture.path, '-o', table];
    const answer = await this.run(words, [table]);
    if (answer.status !== 0) return errorBox(answer.err, this.program);
    const text = new TextDecoder().decode(answer.files[table]);
    const count = text.split('\n').filter((line) => /^\s*\d+\s+\d+\s+\d+/.test(line)).length;
    this.table = answer.files[table];
    this.setLabel3(String(count));
    this.enable({ Button2: true, CheckBox5: true });
  }

  async list() {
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
    const all = ['Button1', 'Button2', 'Button3', 'Button4', 'Button5', 'Button6', 'Button7', 'Button8'];
    const controls = this.indexed ? all : ['Button1', 'Button2'];
    const before = Object.fromEntries(controls.map((name) => [name, !this.c(name).disabled]));
    this.enable(Object.fromEntries(controls.map((name) => [name, false])));
    const answer = await this.run(words, [output]);
    if (answer.status !== 0) {
      // A check that fails changes nothing: the buttons are as they were.
      this.enable(before);
      return errorBox(answer.err, this.program);
    }
    this.setText(answer.files[output]);
    if (this.indexed) this.enable(Object.fromEntries(all.map((name) => [name, true])));
    else this.enable({ Button1: true, Button4: true });
  }

  // The text box shows the listing, or its first lines when it is long.
  setText(bytes) {
    if (typeof bytes === 'string') {
      this.listing = null;
      this.box.value = bytes;
    } else if (bytes.length > longBytes) {
      this.listing = bytes;
      const cut = bytes.lastIndexOf(10, shownBytes);
      this.box.value = `${new TextDecoder().decode(bytes.subarray(0, cut + 1))}${captions[language].tooLong}\n`;
      this.box.readOnly = true;
    } else {
      this.listing = null;
      this.box.value = new TextDecoder().decode(bytes);
    }
    if (!this.listing) this.box.readOnly = false;
    this.extras();
  }

  fullText() {
    return this.listing ? new TextDecoder().decode(this.listing) : this.box.value;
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
    const { rtf } = await working(() => ask('rtf', { text: this.fullText() }));
    download(rtf, `${this.baseName()}.rtf`, 'application/rtf');
    this.setText('');
    this.enable({ Button4: false });
  }

  saveText() {
    download(this.listing ?? this.box.value, `${this.baseName()}.txt`, 'text/plain');
  }
}

// The decode view: a listing (file, drop or paste) back into its picture.
class Decoder {
  constructor(section) {
    this.section = section;
    this.text = section.querySelector('[data-role="listing"]');
    section.querySelector('input[type="file"]').addEventListener('change', (event) => {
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
    await ask('write', { path, bytes });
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
    element.textContent = captions[language][element.dataset.caption];
  }
  for (const label of document.querySelectorAll('[data-component="Label3"]')) {
    if (!label.dataset.count) label.textContent = captions[language].notMeasured;
  }
  boxes = ask('boxes', { japanese: japanese() }).then((answer) => answer.boxes);
}

function showView() {
  const wanted = location.hash.slice(1) || 'velorin';
  const name = ['velorin', 'calbrey', 'decode'].includes(wanted) ? wanted : 'velorin';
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
  worker = new Worker(import.meta.url, { type: 'module' });
  const ready = new Promise((resolve) => {
    worker.onmessage = ({ data }) => {
      if (data.ready) return resolve();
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
  };
  window.addEventListener('hashchange', showView);
  showView();
  document.getElementById('language').addEventListener('click', () => {
    language = japanese() ? 'en' : 'ja';
    localStorage.setItem('quintarel-language', language);
    applyLanguage();
  });

  // A picture (or a listing) dropped on the page or pasted goes to the open view.
  const take = (file) => {
    const view = views[showView()];
    if (view instanceof Decoder) view.load(file);
    else if (!view.c('Button1').querySelector('input').disabled) view.load(file);
  };
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    const [file] = event.dataTransfer.files;
    if (file) take(file);
  });
  document.addEventListener('paste', (event) => {
    const [file] = event.clipboardData.files;
    if (!file) return;
    event.preventDefault();
    take(file.name ? file : new File([file], 'pasted.png', { type: file.type }));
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
