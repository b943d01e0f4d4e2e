// Listing large pictures in the page (its worker, the core in WebAssembly)
// against native quintarel on the same pictures. The page's times are taken
// in the page: from the file chooser's change (load) or the button's click
// (list) until the view's command has ended and the next frame is drawn, so
// that neither Playwright's own round trips nor its polling count. First:
// the first time in a fresh page; then the median of a few more.
//   node page_bench.mjs NATIVE-QUINTAREL SITE PICTURE...
import { spawn, spawnSync } from 'node:child_process';
import { get } from 'node:http';
import { fileURLToPath } from 'node:url';
import { basename, join } from 'node:path';
import { chromiumPath, missing, startPage } from './page_session.mjs';

const [native, site, ...pictures] = process.argv.slice(2);
const why = missing(site, fileURLToPath(new URL('.', import.meta.url)));
if (why) {
  console.log(`page benchmark skipped: ${why}`);
  process.exit(0);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const runs = 3;

// Fresh loads, each in a browser of its own (a fresh profile: nothing
// cached, no service worker), from scripts/serve-web as a visitor gets the
// page (compressed), or from QUINTAREL_BENCH_ORIGIN: the bytes the page's
// own requests transferred, and the time from the address until a small
// picture given at once is listed.
const { chromium } = await import('playwright-core');
const repo = fileURLToPath(new URL('../..', import.meta.url));
let origin = process.env.QUINTAREL_BENCH_ORIGIN;
let server;
if (!origin) {
  server = spawn(join(repo, 'scripts/serve-web'), ['0'],
    { env: { ...process.env, QUINTAREL_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
  origin = await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const found = /http:\/\/[^/ ]+/.exec(String(chunk));
      if (found) resolve(found[0]);
    });
    server.on('exit', () => reject(new Error('scripts/serve-web ended')));
  });
}
const sprite = join(repo, 'samples/sprite.bmp');
const fresh = [];
for (let i = 0; i < 5; i++) {
  const browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
  const page = await browser.newPage();
  const start = performance.now();
  await page.goto(`${origin}/?lang=ja#calbrey`, { waitUntil: 'commit' });
  await page.locator('body[data-ready="true"]').waitFor();
  await page.locator('[data-view="calbrey"] input[type="file"]').setInputFiles(sprite);
  await page.locator('[data-view="calbrey"]:not([data-busy]) [data-component="Button2"]:enabled').click();
  // (Only functions: the page's Content-Security-Policy allows no evaluated strings.)
  await page.evaluate(() => new Promise((resolve) => {
    const box = document.querySelector('[data-view="calbrey"] [data-component="RichEdit1"]');
    const look = () => (box.value.startsWith('Data ') ? resolve() : requestAnimationFrame(look));
    look();
  }));
  const listedMs = performance.now() - start;
  fresh.push(listedMs);
  await browser.close();
}
// The page's weight: its files (those the service worker keeps) as the
// server sends them to a browser that accepts compression, headers included.
const kept = /const files = \[(.*)\];/.exec(await (await fetch(`${origin}/service-worker.js`)).text())[1];
let weight = 0;
for (const name of kept.split(',').map((quoted) => quoted.trim().slice(1, -1)).filter((name) => name !== './')) {
  weight += await new Promise((resolve, reject) => {
    get(`${origin}/${name}`, { headers: { 'accept-encoding': 'gzip, deflate, br' } }, (response) => {
      let size = Object.entries(response.headers).reduce((sum, [key, value]) => sum + key.length + String(value).length + 4, 0);
      response.on('data', (chunk) => { size += chunk.length; });
      response.on('end', () => resolve(size));
    }).on('error', reject);
  });
}
server?.kill();
console.log(`page from ${origin}: ${(weight / 1024).toFixed(0)} KB to transfer; in a fresh profile a 16 x 16 picture`
  + ` given at once is listed after ${median(fresh).toFixed(0)} ms (median of 5: ${fresh.map((ms) => ms.toFixed(0)).join(', ')})`);

const { page, open, close } = await startPage(site);
// Starts the page's stopwatch for the view's next command; took() gives its time.
const arm = () => page.evaluate(() => {
  const section = document.querySelector('[data-view="calbrey"]');
  window.benchTook = new Promise((resolve) => {
    let start;
    const begin = () => { start = performance.now(); };
    section.addEventListener('change', begin, { capture: true, once: true });
    section.addEventListener('click', begin, { capture: true, once: true });
    const watch = new MutationObserver(() => {
      if (start === undefined || section.dataset.busy) return;
      watch.disconnect();
      requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start)));
    });
    watch.observe(section, { attributes: true, attributeFilter: ['data-busy'] });
  });
});
const took = () => page.evaluate(() => window.benchTook);

console.log(`${'direct --no-sprite'.padEnd(24)} ${'native'.padStart(7)} ${'load 1st'.padStart(9)} ${'load'.padStart(7)}`
  + ` ${'list 1st'.padStart(9)} ${'list'.padStart(7)} ${'ratio'.padStart(6)}   (ms)`);
for (const picture of pictures) {
  const nativeMs = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    spawnSync(native, ['direct', '--no-sprite', picture, '-o', '/dev/null']);
    nativeMs.push(performance.now() - start);
  }
  await open('calbrey');  // a fresh page: its first picture of this size
  const loadMs = [];
  const listMs = [];
  for (let i = 0; i <= runs; i++) {
    await page.locator('[data-view="calbrey"] [data-component="CheckBox3"] input').uncheck();
    await arm();
    await page.locator('[data-view="calbrey"] input[type="file"]').setInputFiles(picture);
    loadMs.push(await took());
    await arm();
    await page.locator('[data-view="calbrey"] [data-component="Button2"]').click();
    listMs.push(await took());
  }
  const [n, l, t] = [median(nativeMs), median(loadMs.slice(1)), median(listMs.slice(1))];
  const ms = (value, width) => value.toFixed(0).padStart(width);
  console.log(`${basename(picture).padEnd(24)} ${ms(n, 7)} ${ms(loadMs[0], 9)} ${ms(l, 7)} ${ms(listMs[0], 9)}`
    + ` ${ms(t, 7)} ${(t / n).toFixed(1).padStart(6)}`);
}
await close();
