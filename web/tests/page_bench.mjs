// Listing large pictures in the page (its worker, the core in WebAssembly)
// against native quintarel on the same pictures. The page's times are taken
// in the page: from the file chooser's change (load) or the button's click
// (list) until the view's command has ended and the next frame is drawn, so
// that neither Playwright's own round trips nor its polling count. First:
// the first time in a fresh page; then the median of a few more.
//   node page_bench.mjs NATIVE-QUINTAREL SITE PICTURE...
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { basename } from 'node:path';
import { missing, startPage } from './page_session.mjs';

const [native, site, ...pictures] = process.argv.slice(2);
const why = missing(site, fileURLToPath(new URL('.', import.meta.url)));
if (why) {
  console.log(`page benchmark skipped: ${why}`);
  process.exit(0);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const runs = 3;

const { page, open, close } = await startPage(site);
const loads = [];
for (let i = 0; i < 5; i++) loads.push(await open('calbrey'));
console.log(`page from 127.0.0.1 (median of 5): takes a picture after ${median(loads.map((l) => l.pageMs)).toFixed(0)} ms,`
  + ` core ready after ${median(loads.map((l) => l.coreMs)).toFixed(0)} ms`);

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
    await page.locator('[data-view="calbrey"] [data-component="Button1"] input').setInputFiles(picture);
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
