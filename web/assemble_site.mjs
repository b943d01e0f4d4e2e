// Puts the page together in SITE: index.html with its style sheet inside and
// a Content-Security-Policy that allows only the page's own origin (the style
// by its hash), the page's JavaScript module (the sprite-set view, then the rest), its worker's (the core's loader,
// then the page's module again), the core's .wasm, the script that says how
// to serve a page opened from disk, the manifest, the icons and the service worker.
// The windows' control tables (CONTROLS, from the windows' own) give the window
// views their titles and first captions, and go before the page's module.
//   node assemble_site.mjs PAGE-SOURCES CORE-BUILD ICONS SITE CONTROLS
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [page, core, icons, site, controlsFile] = process.argv.slice(2);
mkdirSync(site, { recursive: true });
const read = (path) => readFileSync(path, 'utf8');

const style = read(join(page, 'style.css'));
const styleHash = createHash('sha256').update(style).digest('base64');
const csp = [
  "default-src 'self'",
  "script-src 'self' 'wasm-unsafe-eval'",
  `style-src 'self' 'sha256-${styleHash}'`,
  "img-src 'self' blob: data:",
  "worker-src 'self'",
  "connect-src 'self'",
  "object-src 'none'",
  "base-uri 'self'",
  "form-action 'self'",
].join('; ');
const controls = JSON.parse(read(controlsFile));
// A window control's Japanese caption (a control both windows have is captioned alike).
const japanese = new Map(Object.values(controls).flatMap((table) =>
  table.controls.filter((control) => control.ja !== '').map((control) => [control.name, control.ja])));
const html = read(join(page, 'index.html'))
  .replace(/(<h1 data-title="(\w+)">)(<\/h1>)/g, (all, open, window, close) => `${open}${controls[window].title}${close}`)
  .replace(/(data-(?:component|caption)="(\w+)"[^>]*>)(<\/)/g,
    (all, open, name, close) => (japanese.has(name) ? `${open}${japanese.get(name)}${close}` : all));
writeFileSync(join(site, 'index.html'), html.replace('@CSP@', csp).replace('@STYLE@', () => style));

// The page's module without the core's loader, which only its worker runs.
// The sprite-set view's part goes first: page.js makes the view as it starts.
const pageModule = `${read(join(page, 'sprites.js'))}\n${read(join(page, 'page.js'))}`;
writeFileSync(join(site, 'quintarel.js'), `const windowControls = ${JSON.stringify(controls)};\n${pageModule}`);
writeFileSync(join(site, 'core-worker.js'), `${read(join(core, 'quintarel.js'))}\n${pageModule}`);
copyFileSync(join(core, 'quintarel.wasm'), join(site, 'quintarel.wasm'));
for (const name of ['manifest.webmanifest', 'file-note.js']) copyFileSync(join(page, name), join(site, name));
for (const icon of ['velorin.png', 'velorin.svg']) copyFileSync(join(icons, icon), join(site, icon));

const files = ['./', 'index.html', 'quintarel.js', 'core-worker.js', 'quintarel.wasm', 'file-note.js',
  'manifest.webmanifest', 'velorin.png', 'velorin.svg'];
const build = createHash('sha256');
for (const file of files.slice(1)) build.update(readFileSync(join(site, file)));
writeFileSync(join(site, 'service-worker.js'), read(join(page, 'service-worker.js'))
  .replace('@BUILD@', build.digest('hex').slice(0, 12))
  .replace('@FILES@', files.map((file) => `'${file}'`).join(', ')));
