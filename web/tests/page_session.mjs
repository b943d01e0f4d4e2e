// The built page served as any static host serves it, on 127.0.0.1, and
// Debian's Chromium driven by playwright-core (no browser of its own), with
// every request the page makes to another origin noted.
import { createServer } from 'node:http';
import { existsSync, readFileSync } from 'node:fs';
import { extname, join } from 'node:path';

export const chromiumPath = process.env.QUINTAREL_CHROMIUM ?? '/usr/bin/chromium';

// Why the page cannot be driven here, or null when it can.
export function missing(site, here) {
  if (!existsSync(chromiumPath)) return `no Chromium at ${chromiumPath} (scripts/install-deps web)`;
  if (!existsSync(join(here, 'node_modules/playwright-core'))) {
    return 'no web/tests/node_modules (scripts/install-deps web)';
  }
  if (!existsSync(join(site, 'index.html'))) return `no page in ${site} (make web builds it)`;
  return null;
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml' };

export async function startPage(site) {
  const server = createServer((request, response) => {
    const path = new URL(request.url, 'http://x').pathname;
    const target = join(site, path === '/' ? 'index.html' : path);
    if (!target.startsWith(site) || !existsSync(target)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': types[extname(target)] ?? 'application/octet-stream' });
    response.end(readFileSync(target));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const { chromium } = await import('playwright-core');
  const browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
  const context = await browser.newContext({ acceptDownloads: true, locale: 'ja-JP',
    viewport: { width: 800, height: 700 } });
  const foreign = [];
  context.on('request', (request) => {
    const url = new URL(request.url());
    if (url.origin !== origin && !['blob:', 'data:'].includes(url.protocol)) foreign.push(request.url());
  });
  const page = await context.newPage();
  page.setDefaultTimeout(20000);
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  // Opens a view with the windows' Japanese texts; resolves once the core is
  // ready too, with the times until the page took pictures and until the core ran.
  const open = async (view) => {
    const start = performance.now();
    await page.goto(`${origin}/?lang=ja#${view}`);
    await page.waitForSelector('body[data-ready="true"]');
    const pageMs = performance.now() - start;
    await page.waitForSelector('body[data-core="ready"]');
    return { pageMs, coreMs: performance.now() - start };
  };
  const close = async () => {
    await browser.close();
    server.close();
  };
  return { origin, page, open, foreign, errors, close };
}
