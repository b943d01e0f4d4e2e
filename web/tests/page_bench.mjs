// Listing large pictures in the page (its worker, the core in WebAssembly)
// against native quintarel on the same pictures: wall time of the load and
// of the listing, median of a few runs each.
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
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const runs = 3;

const { page, open, close } = await startPage(site);
const loads = [];
for (let i = 0; i < 5; i++) loads.push(await open('calbrey'));
console.log(`page from 127.0.0.1 (median of 5): takes a picture after ${median(loads.map((l) => l.pageMs)).toFixed(0)} ms,`
  + ` core ready after ${median(loads.map((l) => l.coreMs)).toFixed(0)} ms`);
console.log(`${'picture'.padEnd(28)} ${'native ms'.padStart(10)} ${'page load'.padStart(10)} ${'page list'.padStart(10)} ${'ratio'.padStart(6)}`);

const enabled = (name) => page.locator(`[data-view="calbrey"]:not([data-busy]) [data-component="${name}"]:enabled`)
  .waitFor({ timeout: 600000 });
for (const picture of pictures) {
  const nativeMs = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    spawnSync(native, ['direct', '--no-sprite', picture, '-o', '/dev/null']);
    nativeMs.push(performance.now() - start);
  }
  const loadMs = [];
  const listMs = [];
  for (let i = 0; i < runs; i++) {
    await page.locator('[data-view="calbrey"] [data-component="CheckBox3"] input').uncheck();
    let start = performance.now();
    await page.locator('[data-view="calbrey"] [data-component="Button1"] input').setInputFiles(picture);
    await enabled('Button2');
    loadMs.push(performance.now() - start);
    start = performance.now();
    await page.locator('[data-view="calbrey"] [data-component="Button2"]').click();
    await enabled('Button4');
    listMs.push(performance.now() - start);
  }
  const [n, l, t] = [median(nativeMs), median(loadMs), median(listMs)];
  console.log(`${('direct ' + basename(picture)).padEnd(28)} ${n.toFixed(0).padStart(10)} ${l.toFixed(0).padStart(10)} ${t.toFixed(0).padStart(10)} ${(t / n).toFixed(1).padStart(6)}`);
}
await close();
