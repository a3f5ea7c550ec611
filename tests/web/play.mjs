// The browser build played on a phone-sized touch screen in headless Chromium: the lobby, a new
// character, the town, a walk with the on-screen stick to the world map, a fight in the first
// hunting ground; the save is then found again after the browser is killed and opened again. A
// coupon code is typed through the page's text field, as a phone's keyboard types it.
//
//   node play.mjs SITE_DIR OUT_DIR [--desktop-town PNG]
//   node play.mjs SITE_DIR OUT_DIR --server-bin MURKHOLD_SERVER same|cross
//   node play.mjs SITE_DIR OUT_DIR --import SAVE_JSON
//
// --desktop-town: the desktop's picture of the town at the same size (town.mks), which the
// browser's must match. --server-bin: the play-through signed in to a murkhold-server started on
// loopback, which serves the site itself (same) or is called from the static server's page through
// CORS (cross). The play-through exports its save to OUT_DIR/export.json, as murkhold-save would;
// --import gives a fresh browser such a file through the page's import and finds its character.
import { execFileSync, spawn } from 'node:child_process';
import { appendFileSync, mkdirSync, mkdtempSync, openSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serveSite } from './serve.mjs';

const [siteDir, outDir] = process.argv.slice(2);
const serverAt = process.argv.indexOf('--server-bin');
const serverBin = serverAt > 0 ? process.argv[serverAt + 1] : null;
const serverMode = serverAt > 0 ? process.argv[serverAt + 2] : null;
if (serverBin && serverMode !== 'same' && serverMode !== 'cross') {
  console.error('--server-bin takes the program and "same" or "cross"');
  process.exit(2);
}
let serverUrl = null;
const pageErrors = [];
const desktopAt = process.argv.indexOf('--desktop-town');
const desktopTown = desktopAt > 0 ? process.argv[desktopAt + 1] : null;
const importAt = process.argv.indexOf('--import');
const importFile = importAt > 0 ? process.argv[importAt + 1] : null;
if (!siteDir || !outDir) {
  console.error('usage: node play.mjs SITE_DIR OUT_DIR [--server URL]');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });

const kFirstLoadLimit = 3 * 1024 * 1024;  // bytes over the wire
const phone = { width: 915, height: 412 };  // a phone held sideways, in CSS pixels
const kMostDifferingShare = 0.03;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

function failOnPageErrors() {
  if (!pageErrors.length) return;
  fail(`the game trapped in the page ${pageErrors.length} time(s): ${pageErrors.join('; ')} ` +
       `(the stacks are in ${path.join(outDir, 'page-errors.txt')})`);
}

function fail(message) {
  throw new Error(message);
}

class Game {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  probe(query) {
    return this.page.evaluate(
        (q) => JSON.parse(Module.ccall('murkhold_probe', 'string', ['string'], [q])), query);
  }

  async waitFor(what, test, seconds = 30) {
    const until = Date.now() + seconds * 1000;
    let last;
    while (Date.now() < until) {
      last = await test();
      if (last) return last;
      await this.page.waitForTimeout(100);
    }
    fail(`timed out waiting for ${what}`);
  }

  async scene(name, seconds = 30) {
    await this.waitFor(`the scene "${name}"`,
                       async () => (await this.probe('scene')).scene === name, seconds);
  }

  async widget(name) {
    return (await this.probe(`widget ${name}`)).widget;
  }

  // A finger's tap at the widget's centre, once it can be tapped and has stopped moving (panels
  // slide in).
  async tap(name, seconds = 20) {
    let before = null;
    const w = await this.waitFor(`"${name}" to be tappable`, async () => {
      const found = await this.widget(name);
      const still = before && found.x === before.x && found.y === before.y;
      before = found;
      return found && found.tappable && still ? found : null;
    }, seconds);
    await this.page.touchscreen.tap(w.x + w.w / 2, w.y + w.h / 2);
    await this.page.waitForTimeout(250);
  }

  touch(type, points) {
    return this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }

  // Drags the on-screen stick toward (dx, dy) (screen directions, y down) until done() says so.
  async stick(direction, done, seconds = 20) {
    const s = await this.widget('Movement');
    if (!s || !s.found) fail('no on-screen stick');
    const cx = s.x + s.w / 2, cy = s.y + s.h / 2;
    const reach = Math.max(s.w, s.h) / 2;
    await this.touch('touchStart', [{ x: cx, y: cy, id: 1 }]);
    const until = Date.now() + seconds * 1000;
    try {
      while (Date.now() < until) {
        const [dx, dy] = await direction();
        const length = Math.hypot(dx, dy) || 1;
        await this.touch('touchMove',
                         [{ x: cx + (dx / length) * reach, y: cy + (dy / length) * reach, id: 1 }]);
        await this.page.waitForTimeout(100);
        if (await done()) return;
      }
      await this.page.screenshot({ path: path.join(outDir, 'walk-failed.png') });
      fail(`the walk did not arrive in time (${JSON.stringify(await this.widget('Character'))})`);
    } finally {
      await this.touch('touchEnd', []);
    }
  }
}

// The share of pixels where two pictures of one size differ by more than a small step in a channel
// (text drawn by another font rasteriser and a bobbing arrow differ a little; a wrong scale, a
// missing layer or a blank canvas differ a lot).
async function differingShare(page, a, b) {
  return page.evaluate(async ([pa, pb]) => {
    const load = (src) => new Promise((resolve, reject) => {
      const img = new Image();
      img.onload = () => resolve(img);
      img.onerror = reject;
      img.src = 'data:image/png;base64,' + src;
    });
    const [ia, ib] = await Promise.all([load(pa), load(pb)]);
    if (ia.width !== ib.width || ia.height !== ib.height) return 1;
    const pixels = (img) => {
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const da = pixels(ia), db = pixels(ib);
    let differing = 0;
    for (let i = 0; i < da.length; i += 4) {
      const d = Math.max(Math.abs(da[i] - db[i]), Math.abs(da[i + 1] - db[i + 1]),
                         Math.abs(da[i + 2] - db[i + 2]));
      if (d > 48) ++differing;
    }
    return differing / (da.length / 4);
  }, [a.toString('base64'), b.toString('base64')]);
}

async function openGame(context, url) {
  const page = await context.newPage();
  // A trap in the game's code (a bad memory access, say) ends that frame's work and the page goes
  // on: it is written to OUT_DIR/page-errors.txt and fails the run at the end.
  page.on('pageerror', (e) => {
    console.error('page error:', e.message);
    pageErrors.push(e.message);
    appendFileSync(path.join(outDir, 'page-errors.txt'), `${e.stack}\n\n`);
  });
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 120000 });
  const game = new Game(page, await context.newCDPSession(page));
  await game.scene('Scene Lobby', 60);
  return game;
}

// Through the lobby to the knight's town, past the prologue when this browser has not seen it.
async function enterAsKnight(game) {
  await game.tap('Sprite Start');
  await game.waitFor('the prologue or the characters', async () => {
    const scene = (await game.probe('scene')).scene;
    if (scene === 'Scene Prologue') return true;
    return (await game.widget('Sprite Knight')).tappable;
  });
  if ((await game.probe('scene')).scene === 'Scene Prologue') {
    await game.tap('Sprite Next');
    await game.scene('Scene Lobby');
    await game.tap('Sprite Start');
  }
  await game.tap('Sprite Knight');
  await game.tap('Sprite CharOK');
  await game.scene('Scene Stage Town', 60);
}

// Types into the page's text field for the game's entry opened by tapping `name`.
async function typeInto(game, name, text) {
  await game.tap(name);
  await game.page.waitForSelector('#keys', { state: 'visible' });
  await game.page.locator('#keys').fill(text);
  await game.page.locator('#keys-ok').tap();
  await game.page.waitForSelector('#keys', { state: 'hidden' });
}

// A new player registers in the lobby's account panel and starts afresh: a new account has no
// cloud copy, so it is not asked to restore one.
async function register(game) {
  await game.tap('Sprite Account');
  await typeInto(game, 'Sprite Account Name', 'Wanderer');
  await typeInto(game, 'Sprite Account Password', 'hunter-password');
  await game.tap('Sprite Account Register');
  await game.waitFor('the account panel to close', async () =>
    !(await game.widget('Panel Account')).visible, 30);
}

async function signedInAs(game) {
  await game.tap('Sprite Account');
  const status = await game.waitFor('the account status', async () =>
    (await game.widget('Label Account Status')).text);
  await game.tap('Sprite Account Close');
  return status;
}

async function importSave(context, url) {
  const saved = JSON.parse(readFileSync(importFile, 'utf8'));
  const game = await openGame(context, url);
  await game.page.evaluate(() => { location.hash = 'saves'; });
  const reloaded = game.page.waitForEvent('load');
  await game.page.setInputFiles('#import-file', importFile);
  await reloaded;
  await game.page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 120000 });
  await game.scene('Scene Lobby', 60);
  await game.page.locator('#saves-back').tap();
  await enterAsKnight(game);
  // The knight is the second character's slot.
  const slot = (await game.probe('slot')).slot;
  const expected = saved.QmkSlot2 || {};
  console.log(`imported: the knight is level ${slot.LV}`);
  if (slot.LV < 1 || slot.LV !== expected.LV || slot.XP !== expected.XP)
    fail(`the imported save did not arrive: ${JSON.stringify(slot)}`);
  failOnPageErrors();
}

// The browser on its own profile folder, so that what a page stored outlives the browser.
function launch(profile) {
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--disable-quic'];
  return chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), args, viewport: phone, deviceScaleFactor: 2, isMobile: true,
    hasTouch: true,
  });
}

// Kills the browser started on that profile at once, as a phone ends a tab it needs the memory of.
function killBrowser(profile) {
  for (const pid of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    let cmdline;
    try {
      cmdline = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0');
    } catch {
      continue;
    }
    const ours = cmdline.some((a) => a === `--user-data-dir=${profile}`);
    if (ours && !cmdline.some((a) => a.startsWith('--type='))) process.kill(Number(pid), 'SIGKILL');
  }
}

// murkhold-server on a free loopback port with a fresh database; resolves to its process and URL.
function startServer(args, dataDir) {
  mkdirSync(dataDir, { recursive: true });
  const log = openSync(path.join(outDir, 'server.log'), 'w');
  const child = spawn(serverBin, ['--data-dir', dataDir, '--port', '0', ...args],
                      { stdio: ['ignore', 'pipe', log] });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('murkhold-server did not start')), 15000);
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /listening on (http:\/\/[0-9.:]+)/.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve({ child, url: m[1] });
      }
    });
    child.on('exit', (code) => reject(new Error(`murkhold-server ended (${code})`)));
  });
}

async function main() {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'murkhold-web-'));
  const site = serverMode === 'same' ? null : await serveSite(siteDir);
  let server = null;
  let url = site && site.url;
  if (serverMode === 'same') {
    server = await startServer(['--site', siteDir], path.join(profile, 'server'));
    url = `${server.url}/play/`;
  } else if (serverMode === 'cross') {
    const origin = new URL(site.url).origin;
    server = await startServer(['--cors-origin', origin], path.join(profile, 'server'));
    url = `${site.url}?server=${encodeURIComponent(server.url)}`;
  }
  if (server) serverUrl = server.url;
  let context = await launch(profile);
  try {
    if (importFile) {
      await importSave(context, url);
      return;
    }
    let game = await openGame(context, url);
    if (site && !server) {
      console.log(`first load: ${site.sent.bytes} bytes`);
      if (site.sent.bytes > kFirstLoadLimit) fail(`the first load sent ${site.sent.bytes} bytes`);
    }
    await game.page.screenshot({ path: path.join(outDir, 'lobby.png') });

    if (serverUrl) await register(game);

    // A coupon typed on the phone's keyboard: the page's field takes the text for the game's entry.
    await game.tap('Sprite Coupon');
    await game.tap('Sprite Coupon Frame');
    await game.page.waitForSelector('#keys', { state: 'visible' });
    await game.page.locator('#keys').pressSequentially('ab c-12 3');
    await game.page.locator('#keys-ok').tap();
    await game.page.waitForSelector('#keys', { state: 'hidden' });
    await game.waitFor('the typed coupon code', async () =>
      (await game.widget('Label CouponCode')).text === 'ABC123');
    await game.page.reload();
    await game.page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 120000 });
    await game.scene('Scene Lobby', 60);

    // A new knight, through the prologue of the first start.
    await enterAsKnight(game);
    await game.page.waitForTimeout(1500);
    const town = await game.page.screenshot({ path: path.join(outDir, 'town.png') });
    if (desktopTown) {
      const share = await differingShare(game.page, town, readFileSync(desktopTown));
      console.log(`town: ${(share * 100).toFixed(2)}% of the pixels differ from the desktop's`);
      if (share > kMostDifferingShare) fail('the town differs from the desktop\'s picture');
    }

    // Walk with the stick to the world map's keeper, round the townsfolk in the square: a row up,
    // along it, then down onto the keeper (map y grows upward, the screen's downward).
    const where = async (name) => (await game.widget(name)).position;
    const start = await where('Character');
    const [kx, ky] = await where('NPC WorldMap');
    const waypoints = [[start[0], ky + 1], [kx + 0.5, ky + 1], [kx + 0.5, ky - 0.5]];
    // Brushing past the guide opens his word: it is read (OK) and the walk goes on.
    const guideSpeaks = async () => (await game.widget('Sprite NPC Tutorial OK')).tappable;
    for (let attempt = 0; ; ++attempt) {
      await game.stick(async () => {
        const [cx, cy] = await where('Character');
        while (waypoints.length > 1 &&
               Math.hypot(waypoints[0][0] - cx, waypoints[0][1] - cy) < 0.3) waypoints.shift();
        const [tx, ty] = waypoints[0];
        return [tx - cx, -(ty - cy)];
      }, async () => (await game.widget('panelWorldMap')).visible || await guideSpeaks(), 120);
      if (!(await guideSpeaks()) || attempt >= 3) break;
      await game.tap('Sprite NPC Tutorial OK');
      await game.page.waitForTimeout(800);
    }
    if (!(await game.widget('panelWorldMap')).visible) fail('the world map did not open');
    const walked = await where('Character');
    if (Math.hypot(walked[0] - start[0], walked[1] - start[1]) < 1) fail('the stick did not walk');

    await game.tap('Sprite Stage Prog 1');
    await game.tap('Sprite Difficulty Yes');
    await game.scene('Scene Stage 1', 60);

    // Walking fills the radar; the battle then runs by itself.
    let way = 1;
    await game.stick(async () => {
      const [x] = await where('Character');
      if (Math.abs(x) > 6) way = -Math.sign(x);
      return [way, 0];
    }, async () => (await game.widget('panelBattle')).visible, 120);
    await game.page.screenshot({ path: path.join(outDir, 'battle.png') });
    const savedBefore = await game.page.evaluate(() => Module.murkholdSaved || 0);
    await game.tap('Sprite BattleResult OK', 90);
    const slot = (await game.probe('slot')).slot;
    if (slot.LV < 1) fail(`the victory did not raise the level: ${JSON.stringify(slot)}`);

    // The victory's save point wrote the records; once the page's copy to IndexedDB is done the
    // tab is killed (no unload, nothing more written) and the game opened again.
    await game.page.waitForFunction(
        (before) => Module.murkholdSaved > before && !Module.murkholdBusy(), savedBefore);
    killBrowser(profile);
    await context.close().catch(() => {});
    context = await launch(profile);
    game = await openGame(context, url);
    await enterAsKnight(game);
    const kept = (await game.probe('slot')).slot;
    if (kept.LV !== slot.LV || kept.XP !== slot.XP)
      fail(`the reloaded save differs: ${JSON.stringify(kept)} after ${JSON.stringify(slot)}`);
    // The save goes out as murkhold-save's JSON through the page's export (a restart of the game).
    await game.page.evaluate(() => { location.hash = 'saves'; });
    const download = game.page.waitForEvent('download', { timeout: 120000 });
    await game.page.locator('#export').tap();
    await (await download).saveAs(path.join(outDir, 'export.json'));
    await game.page.locator('#saves-back').tap();

    if (serverUrl) {
      // The kept sign-in outlived the killed browser too, and the server answers it.
      await game.page.goto(url);
      await game.page.waitForFunction(() => window.Module && Module.calledRun, null,
                                      { timeout: 120000 });
      await game.scene('Scene Lobby', 60);
      const status = await signedInAs(game);
      if (status !== 'Signed in as Wanderer') fail(`after the restart: "${status}"`);
    }
    failOnPageErrors();
    console.log(`play-through passed; the save kept level ${kept.LV}`);
  } finally {
    await context.close().catch(() => {});
    if (site) await site.close();
    if (server) server.child.kill('SIGTERM');
    rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`web play-through: ${e.message}`);
  process.exit(1);
});
