// The page's speed figures in headless Chromium (not a test: it prints what it measured).
//
//   node tests/web/page_figures.cjs [--page DIR] [--loads N] [--seconds S]
//
// - load to first frame: the game's page (main menu) and the gallery, each loaded N times in a
//   fresh browser context (no storage, nothing cached: the server says no-store); the time is
//   performance.now() at the first drawn frame, which counts from the start of the navigation;
// - frame time: the gallery stepped through its pages with taps, and a board (level 12) played
//   with swaps, on a phone (390x844 at density 2) and in a landscape window (1280x720). For each,
//   the program's own work per frame (the main loop's update and draw calls, as the page's
//   clock sees them) and the time between the browser's frames (which holds the drawing too).
// The folder is served with cross-origin isolation so that the page's clock is fine-grained
// (5 us instead of 100 us).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const ROOT = path.resolve(__dirname, '..', '..');
const args = process.argv.slice(2);
const opt = (name, dflt) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : dflt; };
const pageDir = path.resolve(opt('--page', path.join(ROOT, 'build', 'web', 'page')));
const loads = Number(opt('--loads', 7));
const seconds = Number(opt('--seconds', 10));
const { chromium } = require(path.join(ROOT, 'build', 'web-tools', 'node_modules', 'playwright-core'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
function serve() {
  const server = http.createServer((req, res) => {
    const file = path.join(pageDir, decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (!file.startsWith(pageDir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store',
                         'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function stats(values) {
  const v = values.slice().sort((a, b) => a - b);
  if (!v.length) return 'none';
  const at = (q) => v[Math.min(v.length - 1, Math.floor(q * (v.length - 1)))];
  return `median ${at(0.5).toFixed(2)} ms, 95th ${at(0.95).toFixed(2)} ms, max ${v[v.length - 1].toFixed(2)} ms (${v.length} frames)`;
}

async function waitFrames(page) {
  await page.waitForFunction(() => window.Module && Module.engineStats && Module.engineStats.frames > 2, null, { timeout: 60000 });
}

// Starts the count: the program's work per frame and the browser's frame intervals.
async function startCount(page) {
  await page.evaluate(() => {
    Module.engineStats.cpuMs = [];
    window.frameGaps = [];
    let last = performance.now();
    const step = (t) => { window.frameGaps.push(t - last); last = t; window.frameCounting = requestAnimationFrame(step); };
    window.frameCounting = requestAnimationFrame(step);
  });
}
async function endCount(page) {
  return page.evaluate(() => {
    cancelAnimationFrame(window.frameCounting);
    return { work: Module.engineStats.cpuMs.slice(), gaps: window.frameGaps.slice(1), isolated: crossOriginIsolated };
  });
}

(async () => {
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium',
                                          args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'] });
  try {
    for (const [name, url] of [['game (main menu)', 'berrywick.html'], ['gallery', 'engine-demo.html?arg=--gallery']]) {
      const times = [];
      for (let i = 0; i < loads; ++i) {
        const context = await browser.newContext({ viewport: { width: 768, height: 1280 }, deviceScaleFactor: 1 });
        const page = await context.newPage();
        await page.goto(base + url);
        await waitFrames(page);
        times.push(await page.evaluate(() => Module.engineStats.firstFrameAt));
        await context.close();
      }
      const s = times.slice().sort((a, b) => a - b);
      console.log(`load to first frame, ${name}: median ${s[s.length >> 1].toFixed(0)} ms, range ${s[0].toFixed(0)}..${
        s[s.length - 1].toFixed(0)} ms over ${loads} loads [${times.map((t) => t.toFixed(0)).join(' ')}]`);
    }

    // The gallery on the test's window, a page a second.
    {
      const context = await browser.newContext({ viewport: { width: 768, height: 1280 }, deviceScaleFactor: 1, hasTouch: true });
      const page = await context.newPage();
      await page.goto(base + 'engine-demo.html?arg=--gallery');
      await waitFrames(page);
      await sleep(500);
      await startCount(page);
      for (let i = 0; i < 8; ++i) {
        await sleep(seconds * 1000 / 8);
        await page.mouse.click(384, 640);
      }
      const r = await endCount(page);
      console.log(`gallery 768x1280 (all 8 pages${r.isolated ? '' : ', coarse clock'}): work ${stats(r.work)}; between frames ${stats(r.gaps)}`);
      await context.close();
    }

    // A board played with swaps: the one that matches on this seed's first board (two grapes
    // to the right of the middle), then every neighbouring pair in turn, a swap every 0.35 s.
    // The board's cells are 80 design pixels, the top left one's middle at (64, 521).
    const swaps = [[4, 4, 0]];
    for (let r = 0; r < 9; ++r) for (let c = 0; c < 8; ++c) swaps.push([r, c, 0]);
    for (let r = 0; r < 8; ++r) for (let c = 0; c < 9; ++c) swaps.push([r, c, 1]);
    for (const [label, viewport, ratio] of [['phone 390x844 @2', { width: 390, height: 844 }, 2],
                                            ['landscape 1280x720', { width: 1280, height: 720 }, 1]]) {
      const context = await browser.newContext({ viewport, deviceScaleFactor: ratio, hasTouch: true });
      const page = await context.newPage();
      await page.goto(base + 'berrywick.html?arg=--board&arg=12&arg=--seed&arg=12');
      await waitFrames(page);
      await sleep(2500);
      const box = await page.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return { x: r.left, y: r.top, s: r.width / 768 }; });
      const at = (row, col) => [box.x + (64 + 80 * col) * box.s, box.y + (521 + 80 * row) * box.s];
      await startCount(page);
      const end = Date.now() + seconds * 1000;
      let k = 0;
      while (Date.now() < end && k < swaps.length) {
        const [row, col, down] = swaps[k++];
        const [x, y] = at(row, col);
        const [x2, y2] = down ? at(row + 1, col) : at(row, col + 1);
        await page.mouse.move(x, y);
        await page.mouse.down();
        await page.mouse.move(x2, y2, { steps: 4 });
        await page.mouse.up();
        await sleep(350);
      }
      const r = await endCount(page);
      console.log(`board level 12, ${label} (${k} swaps${r.isolated ? '' : ', coarse clock'}): work ${stats(r.work)}; between frames ${stats(r.gaps)}`);
      await page.screenshot({ path: path.join(require('os').tmpdir(), `page-figures-board-${viewport.width}.png`) });
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error('page_figures: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
