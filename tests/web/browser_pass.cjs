// One pass of the pages in headless Chromium, driven by playwright-core: the game loaded in a
// fresh browser with a report server set, a first tap (sound unlocks), the browser's storage
// read, the page reloaded and read again; then the gallery stepped with taps (mouse and touch,
// a shot on each page); a board on a phone; a level started from the menu in a landscape window;
// the fetch transport's check as a page.
// Writes what it saw to OUT/result.json and the shots to OUT/*.png; browser_test.py judges.
//
//   node browser_pass.cjs CONFIG.json
// CONFIG: {playwright, chromium, base (http://127.0.0.1:PORT/), reportUrl, out, galleryPages,
//          journey: [{wait: SECONDS, tap: [X, Y] | drag: [X0, Y0, X1, Y1] | shot: NAME}] (design units),
//          fetchCheckUrl (the fetch check's page, its fixture server's address in the query)}
'use strict';
const fs = require('fs');
const path = require('path');

const config = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const { chromium } = require(config.playwright);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function open(page, url) {
  const started = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.engineStats && Module.engineStats.frames > 2, null,
                             { timeout: 60000 });
  // performance.now() counts from the start of the navigation: this is load to first frame.
  const firstFrameMs = await page.evaluate(() => Module.engineStats.firstFrameAt);
  return { firstFrameMs, wallMs: Date.now() - started };
}

async function frameTimes(page, ms) {
  await page.evaluate(() => { Module.engineStats.cpuMs = []; Module.engineStats.marks = [performance.now()]; });
  await sleep(ms);
  return page.evaluate(() => ({ cpuMs: Module.engineStats.cpuMs.slice(), frames: Module.engineStats.cpuMs.length,
                               seconds: (performance.now() - Module.engineStats.marks[0]) / 1000 }));
}

async function shot(page, name) {
  const file = path.join(config.out, name + '.png');
  await page.locator('#canvas').screenshot({ path: file });
  return file;
}

(async () => {
  const result = { gallery: {}, game: {} };
  const browser = await chromium.launch({
    executablePath: config.chromium,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=user-gesture-required'],
  });
  try {
    const context = await browser.newContext({ viewport: { width: 768, height: 1280 }, deviceScaleFactor: 1, hasTouch: true });
    // Headless Chromium lets sound play without a gesture; a phone's browser does not. The game's
    // page is given a context that stays suspended until it is resumed, as those browsers do.
    await context.addInitScript(() => {
      const Real = window.AudioContext;
      if (!Real) return;
      window.AudioContext = class extends Real {
        constructor(...args) {
          super(...args);
          this.allowed = false;
          super.suspend();
        }
        get state() { return this.allowed ? super.state : 'suspended'; }
        resume() {
          this.allowed = navigator.userActivation ? navigator.userActivation.isActive || navigator.userActivation.hasBeenActive : true;
          return super.resume();
        }
      };
    });
    const page = await context.newPage();
    const console_ = [];
    page.on('console', (m) => console_.push(m.text()));
    page.on('pageerror', (e) => console_.push('pageerror: ' + e.message));

    // The game, with the report server set: the first frame, the launch screen, the report.
    // The log at info level tells whether the game found a record or started a fresh one.
  const gameUrl = config.base + 'berrywick.html?env=BERRYWICK_LOG%3Dinfo&arg=--seed&arg=3&arg=--set&arg=' +
                    encodeURIComponent('report_url=' + config.reportUrl);
    result.game.load = await open(page, gameUrl);
    await sleep(2500);
    await shot(page, 'launch');
    result.game.audioBeforeTap = await page.evaluate(() => !!(Module.engineAudio && Module.engineAudio.unlocked));
    await page.touchscreen.tap(700, 100);
    await sleep(300);
    result.game.audioAfterTap = await page.evaluate(() => ({
      unlocked: !!(Module.engineAudio && Module.engineAudio.unlocked),
      state: Module.engineAudio && Module.engineAudio.ctx ? Module.engineAudio.ctx.state : 'none',
      music: Module.engineAudio && Module.engineAudio.music ? Module.engineAudio.music.path : null,
    }));
    // The looping music is decoded and sounding a moment later.
    await sleep(1500);
    result.game.musicPlaying = await page.evaluate(() => {
      const m = Module.engineAudio && Module.engineAudio.music;
      return !!(m && m.buffer && m.src && m.src.loop && !m.paused);
    });
    result.game.frameTimes = await frameTimes(page, 2000);
    const storage = () => page.evaluate(() => {
      const out = {};
      for (let i = 0; i < localStorage.length; ++i) { const k = localStorage.key(i); out[k] = localStorage.getItem(k); }
      return out;
    });
    // The report's answer is stored by the game once fetch brings it.
    const deadline = Date.now() + 15000;
    let before = await storage();
    while (!Object.keys(before).some((k) => k.endsWith(':sec_between_ad')) && Date.now() < deadline) {
      await sleep(200);
      before = await storage();
    }
    result.game.storageBefore = before;
    result.game.consoleFirst = console_.slice();
    // Take the record away behind the game's back: leaving the page must write it again (the
    // exit hooks run at the page's close, as at a window close).
    await page.evaluate(() => {
      for (let i = localStorage.length - 1; i >= 0; --i) {
        const k = localStorage.key(i);
        if (k.endsWith(':data')) localStorage.removeItem(k);
      }
    });

    console_.length = 0;
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.engineStats && Module.engineStats.frames > 2, null,
                               { timeout: 60000 });
    await sleep(500);
    result.game.storageAfter = await storage();
    result.game.consoleReload = console_.slice();
    // The gallery: a shot half a second into each page, then a tap to the next one; the taps
    // alternate between the mouse and a touch screen.
    console_.length = 0;
    result.gallery.load = await open(page, config.base + 'engine-demo.html?arg=--gallery');
    result.gallery.canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    for (let i = 1; i <= config.galleryPages; ++i) {
      await sleep(500);
      await shot(page, 'gallery' + i);
      if (i % 2) await page.mouse.click(384, 640);
      else await page.touchscreen.tap(384, 640);
      await sleep(600);
    }
    await shot(page, 'gallery-after');
    result.gallery.frameTimes = await frameTimes(page, 2000);

    await context.close();

    // A board on a 19.5:9 phone at twice the density: the whole design between bars, sharp.
    const phone = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true });
    const boardPage = await phone.newPage();
    boardPage.on('pageerror', (e) => console_.push('pageerror: ' + e.message));
    result.board = {};
    result.board.load = await open(boardPage, config.base + 'berrywick.html?arg=--board&arg=12&arg=--seed&arg=12');
    await sleep(2000);
    result.board.canvas = await boardPage.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return { width: Module.canvas.width, height: Module.canvas.height, left: r.left, top: r.top, cssWidth: r.width, cssHeight: r.height };
    });
    result.board.frameTimes = await frameTimes(boardPage, 2000);
    // A first tap on the bar above the picture lets sound out; then a drag between two cells
    // of the board's middle row is a swap, which always makes a sound (good or bad move).
    await boardPage.touchscreen.tap(195, 40);
    const cellY = 97 + (1280 - 440) * 390 / 768;
    await boardPage.mouse.move(195, cellY);
    await boardPage.mouse.down();
    await boardPage.mouse.move(195 + 45, cellY, { steps: 6 });
    await boardPage.mouse.up();
    await sleep(1000);
    result.board.sound = await boardPage.evaluate(() => {
      const A = Module.engineAudio;
      return { effectsStarted: A ? A.nextId - 1 : 0,
               decoded: A ? Object.keys(A.sounds).filter((k) => A.sounds[k].state === 'ready') : [] };
    });
    await boardPage.screenshot({ path: path.join(config.out, 'board-phone.png') });
    await phone.close();

    // A player on a laptop's landscape window (the design whole, bars beside it), with the
    // mouse: the main menu's play button, level 1 on the map, the pre-level panel's start, the
    // tutorial's swap; a shot of the board once it has settled.
    const laptop = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
    const playPage = await laptop.newPage();
    playPage.on('pageerror', (e) => console_.push('pageerror: ' + e.message));
    result.journey = {};
    await open(playPage, config.base + 'berrywick.html?arg=--seed&arg=3');
    const r = await playPage.evaluate(() => {
      const b = Module.canvas.getBoundingClientRect();
      return { left: b.left, top: b.top, cssWidth: b.width, cssHeight: b.height, width: Module.canvas.width, height: Module.canvas.height };
    });
    result.journey.canvas = r;
    // Design units, from the top left, to the window's CSS pixels.
    const at = (x, y) => [r.left + x * r.cssWidth / 768, r.top + y * r.cssHeight / 1280];
    for (const step of config.journey) {
      await sleep(step.wait * 1000);
      if (step.tap) {
        await playPage.mouse.click(...at(...step.tap));
      } else if (step.drag) {
        await playPage.mouse.move(...at(step.drag[0], step.drag[1]));
        await playPage.mouse.down();
        await playPage.mouse.move(...at(step.drag[2], step.drag[3]), { steps: 5 });
        await playPage.mouse.up();
      } else if (step.shot) {
        await playPage.locator('#canvas').screenshot({ path: path.join(config.out, step.shot + '.png') });
      }
    }
    await laptop.close();
    result.laterConsole = console_.slice();

    // The fetch transport's check as a page: the engine's HTTP client on Chromium's fetch
    // against the loopback fixture server, on another origin (CORS).
    const checks = await browser.newContext();
    const checkPage = await checks.newPage();
    const lines = [];
    checkPage.on('console', (m) => lines.push(m.text()));
    checkPage.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
    await checkPage.goto(config.fetchCheckUrl);
    const until = Date.now() + 40000;
    while (!lines.some((l) => /^\d+ passed, \d+ failed$/.test(l)) && Date.now() < until) await sleep(200);
    result.fetchCheck = lines;
    await checks.close();
  } finally {
    await browser.close();
  }
  fs.writeFileSync(path.join(config.out, 'result.json'), JSON.stringify(result, null, 1));
})().catch((e) => {
  console.error('browser_pass: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
