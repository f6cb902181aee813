// The page played by touch in Debian's chromium (headless, loopback only), as a phone player would:
// boots the page, taps through the tutorial, plays level 2 (The Desk) with taps and joystick
// drags (once with a second finger tapping the sound button while the thumb steers), finds the
// win in the page's log and on screen, then reloads the page and finds the cash and the unlocked
// level kept in IndexedDB. Screenshots go to <build>/artifacts/.
//
//   node touch-test.mjs BUILD_DIR        (BUILD_DIR holds checkpoint.html and its files)
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const buildDir = path.resolve(process.argv[2] || '../../build-web');
const artifacts = path.join(buildDir, 'artifacts');
fs.mkdirSync(artifacts, { recursive: true });
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';

// ---- a static file server on 127.0.0.1 ------------------------------------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
  const file = path.join(buildDir, name);
  if (!file.startsWith(buildDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/checkpoint.html`;

// ---- the browser ------------------------------------------------------------------------------
const browser = await chromium.launch({
  executablePath: browserPath,
  args: ['--disable-gpu', '--enable-unsafe-swiftshader', '--no-sandbox', '--disable-background-networking',
         '--disable-component-update', '--no-first-run', '--disable-sync', '--disable-quic',
         '--autoplay-policy=user-gesture-required'],
});
let failed = false;
const log = [];
let page, cdp;
const started = Date.now();
const stamp = () => ((Date.now() - started) / 1000).toFixed(1).padStart(6);
const say = (text) => console.log(`[${stamp()}s] ${text}`);

async function openPage(context) {
  page = await context.newPage();
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('Page error: ' + e.message));
  cdp = await context.newCDPSession(page);
  const t0 = Date.now();
  await page.goto(url);
  return t0;
}

// The waits below are limits for a page that never gets there, in seconds of a loaded desktop.
// On two busy cores with software WebGL the page draws a few frames a second and the game runs
// slower than the clock (a frame steps at most 0.1 s), so each limit is given this many times.
const patience = Number(process.env.TOUCH_TEST_PATIENCE || 3);
const deadline = (seconds) => Date.now() + seconds * patience * 1000;

// Waits for a page log line matching `pattern` after line `from`; returns its index.
async function waitLog(pattern, seconds, from = 0) {
  const until = deadline(seconds);
  for (;;) {
    for (let i = from; i < log.length; ++i) if (pattern.test(log[i])) return i;
    if (log.some((l) => l.startsWith('Page error'))) throw new Error(log.find((l) => l.startsWith('Page error')));
    if (Date.now() > until) throw new Error(`no log line ${pattern} within ${seconds * patience} s`);
    await page.waitForTimeout(50);
  }
}

const probe = async (p) => JSON.parse(await page.evaluate((q) => Module.ccall('checkpoint_probe', 'string', ['string'], [q]), p));

const onScreen = (o) => o.sx >= 0 && o.sx <= 1 && o.sy >= 0 && o.sy <= 1;
// Waits until the object at `p` is active (and shown on screen when `shown`, and a finger at its
// centre reaches it when `tappable`: a menu panel lets touches through while it opens), returns
// its probe.
async function waitFor(p, seconds, shown = true, tappable = false) {
  const until = deadline(seconds);
  for (;;) {
    const o = await probe(p);
    if (o.active && (!shown || onScreen(o)) && (!tappable || o.tappable)) return o;
    const want = tappable ? 'tappable' : shown ? 'shown' : 'active';
    if (Date.now() > until) throw new Error(`${p} not ${want} within ${seconds * patience} s (${JSON.stringify(o)})`);
    await page.waitForTimeout(50);
  }
}

// Touches through the browser's own touch input (CDP), so the page sees touchstart/move/end.
async function canvasPoint(o) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + o.sx * box.width, y: box.y + o.sy * box.height };
}
// The fingers down, sent through the browser's DevTools protocol. Measured on Debian's chromium:
// a touchStart or touchMove lists every finger down (the ones already down stay down), but a
// touchEnd lifts exactly the fingers it lists, so lifting the second finger lists that finger
// alone (a list of the fingers that stay down would lift the thumb instead, and an empty list
// lifts every finger).
const fingers = new Map();  // id -> {x, y}
const points = (ids) => ids.map((id) => ({ x: fingers.get(id).x, y: fingers.get(id).y, id }));
const sendTouches = (type, ids) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points(ids) });
async function press(id, at) { fingers.set(id, at); await sendTouches('touchStart', [...fingers.keys()]); }
async function drag(id, at) { fingers.set(id, at); await sendTouches('touchMove', [...fingers.keys()]); }
async function lift(id) {
  if (!fingers.has(id)) return;
  await sendTouches('touchEnd', [id]);
  fingers.delete(id);
}
async function tap(p, seconds = 5, id = 7) {
  const at = await canvasPoint(await waitFor(p, seconds, true, true));
  await press(id, at);
  await page.waitForTimeout(80);
  await lift(id);
  await page.waitForTimeout(120);
  say(`tapped ${p}${fingers.size ? ` with a finger while ${fingers.size} other(s) held` : ''}`);
}

// A thumb on the joystick, dragged toward the target each moment as the player and camera turn
// (the stick's up is the camera's forward), held until the player stands within `radius` m or
// the game takes the controls. `whileHeld()` runs once, as soon as the thumb has pushed the stick,
// with the thumb still down (the thumb's id is 1).
async function walkTo(target, radius, seconds = 40, whileHeld = null) {
  await waitFor('@player', 20, false);
  const stick = await waitFor('UI/HUD/PlayerControls/Joystick', 10);
  const box = await page.locator('#canvas').boundingBox();
  const centre = await canvasPoint(stick);
  const reach = stick.radius * box.height;
  await press(1, centre);
  const until = deadline(seconds);
  let distance = Infinity;
  try {
    for (;;) {
      const player = await probe('@player');
      const goal = await probe(target);
      // Arriving can start a cutscene that takes the player and the stick away at once; what
      // follows (the next step's wait) shows whether the game took the arrival.
      if (!player.active || !goal.active) break;
      const dx = goal.x - player.x, dz = goal.z - player.z;
      distance = Math.hypot(dx, dz);
      if (distance <= radius) break;
      if (Date.now() > until) throw new Error(`walking to ${target}: still ${distance.toFixed(2)} m away`);
      if (whileHeld && fingers.get(1) !== centre) {  // once the thumb has pushed the stick
        const run = whileHeld;
        whileHeld = null;
        await run();
        continue;
      }
      let fx = player.fx ?? 0, fz = player.fz ?? 1;
      const fl = Math.hypot(fx, fz) || 1; fx /= fl; fz /= fl;
      const rx = fz, rz = -fx;  // the camera's right, flat
      const side = (dx * rx + dz * rz) / distance, ahead = (dx * fx + dz * fz) / distance;
      await drag(1, { x: centre.x + side * reach, y: centre.y - ahead * reach });
      await page.waitForTimeout(50);
    }
  } finally {
    await lift(1);
  }
  if (whileHeld) throw new Error(`walking to ${target}: arrived before the second finger's turn`);
  say(`walked to ${target} (${distance.toFixed(2)} m)`);
}

// Two fingers at once: with the thumb holding the stick pushed (as walkTo leaves it), a second
// finger taps the HUD's sound button. The switch must flip (the saved sound setting changes),
// and the thumb must keep steering: the player goes on walking after the tap with no new touch
// of the thumb, only its drags.
async function tapSoundWhileSteering() {
  const sound = async () => (await readPrefs()).soundpref?.int ?? 0;
  const before = await sound();
  const p0 = await probe('@player');
  // What the page itself receives: which fingers each touchend lifts and which stay down.
  await page.evaluate(() => {
    window.touchEnds = [];
    document.getElementById('canvas').addEventListener('touchend', (e) => window.touchEnds.push({
      lifted: [...e.changedTouches].map((t) => t.identifier), down: [...e.touches].map((t) => t.identifier) }));
  });
  await tap('UI/HUD/Audio', 5, 2);
  const ends = await page.evaluate(() => window.touchEnds);
  if (JSON.stringify(ends) !== JSON.stringify([{ lifted: [2], down: [1] }]))
    throw new Error(`the page saw these touch ends for the second finger's tap: ${JSON.stringify(ends)}`);
  const p1 = await probe('@player');
  // Only drags of the held thumb from here: a stick the game let go of would leave the player standing.
  const thumb = fingers.get(1);
  for (let i = 0; i < 8; ++i) {
    await drag(1, { x: thumb.x + (i % 2), y: thumb.y });
    await page.waitForTimeout(50);
  }
  const p2 = await probe('@player');
  const after = await sound();
  // The walk here is short: the thumb can carry the player to the waypoint within these drags,
  // and the arrival's cutscene takes the player away (the probe then finds none), which only a
  // stick still steering can do.
  const arrived = !p2.active;
  const walked = (a, b) => Math.hypot(b.x - a.x, b.z - a.z);
  say(`second finger on the sound button: sound setting ${before} -> ${after}; ` +
      `walked ${walked(p0, p1).toFixed(2)} m during the tap, ` +
      (arrived ? 'then arrived (the game took the player)' : `${walked(p1, p2).toFixed(2)} m after it`));
  if (after === before) throw new Error('the sound button did not switch under a second finger');
  if (!arrived && walked(p1, p2) < 0.2) throw new Error('the joystick stopped steering when a second finger tapped a button');
}

const shot = async (name) => page.locator('#canvas').screenshot({ path: path.join(artifacts, name + '.png') });
const readPrefs = async () => page.evaluate(() =>
  JSON.parse(FS.readFile('/home/web_user/.local/share/checkpoint/prefs.json', { encoding: 'utf8' })).entries);

try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
  // 1. First visit: boot, the tutorial by touch, the main menu.
  let t0 = await openPage(context);
  await waitLog(/^Scene: Splash$/, 90);
  say(`first scene (the splash) ${((Date.now() - t0) / 1000).toFixed(2)} s after the page was asked for`);
  await waitLog(/^Scene: TutorialMainMenu$/, 30);
  say(`menu after ${((Date.now() - t0) / 1000).toFixed(2)} s`);
  // Browsers keep sound off until the first touch; the game's sound runs from then on.
  const audioState = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
  const before = await audioState();
  for (let i = 0; i < 5; ++i) {
    await tap('Tutorial/Canvas/Next');
    await page.waitForTimeout(500);
  }
  await tap('Tutorial/Canvas/Start');
  const after = await audioState();
  say(`sound: ${before} before the first touch, ${after} after it`);
  // (Headless chromium may let sound start without a touch, so only the state after it is checked.)
  if (after !== 'running') throw new Error(`no sound after the first touch (${before} -> ${after})`);
  await waitFor('MainMenu/Canvas/Main', 10);
  const mark = log.length;
  await waitLog(/^Saved progress written$/, 15, mark - 1 < 0 ? 0 : 0);
  await shot('main-menu');

  // 2. Level 2 unlocked (as after winning level 1), written to IndexedDB the way the game does.
  await page.evaluate(() => {
    const file = '/home/web_user/.local/share/checkpoint/prefs.json';
    const store = JSON.parse(FS.readFile(file, { encoding: 'utf8' }));
    store.entries.UnlockedLevel = { int: 1 };
    store.entries.CurrentLevel = { int: 1 };
    FS.writeFile(file, JSON.stringify(store));
    Module.persist();
  });
  let from = log.length;
  await waitLog(/^Saved progress written$/, 15, from);

  // 3. Reload: the game starts from the saved store, at the main menu with level 2 to continue.
  from = log.length;
  await page.reload();
  await waitLog(/^Scene: MainMenu$/, 90, from);
  await tap('MainMenu/Canvas/Main/Card/Continue', 10);
  await waitLog(/^Scene: GamePlay$/, 30, from);
  await tap('@advert-close', 15);

  // 4. The Desk: the briefing, the walk to the desk, one passenger let through, one suspect held.
  await tap('UI/TaskPanel/Window/Ok', 15);
  await waitFor('DeskStage/BriefingWaypoint', 15, false);
  await page.waitForTimeout(500);
  await shot('level2-start');
  await walkTo('DeskStage/BriefingWaypoint', 1.2, 40, tapSoundWhileSteering);
  await waitFor('DeskStage/DeskWaypoint', 30, false);
  await walkTo('DeskStage/DeskWaypoint', 1.2);
  await waitFor('UI/DeskUI/Prompt', 30);
  await tap('UI/AcceptReject/Accept', 5);
  await waitFor('DeskStage/Passenger2', 15, false);
  await waitFor('UI/DeskUI/Prompt', 30);
  await tap('UI/AcceptReject/Reject', 5);
  await waitLog(/^Event: LevelComplete1$/, 40, from);
  await waitFor('UI/LevelCompletePanel', 10);
  say('win panel up, LevelComplete1 in the log');
  await page.waitForTimeout(1000);
  await shot('level2-win');
  await tap('@advert-close', 15);
  await page.waitForTimeout(1500);
  await shot('level2-win-panel');
  const won = await readPrefs();
  from = log.length;
  if (log.slice(0).filter((l) => l === 'Saved progress written').length === 0) throw new Error('nothing saved');

  // 5. Reload again: the cash and the unlocked level come back from IndexedDB.
  await page.waitForTimeout(500);
  await page.reload();
  await waitLog(/^Scene: MainMenu$/, 90, from);
  const kept = await readPrefs();
  const cash = await waitFor('MainMenu/Canvas/TopBar/Cash/Amount', 10);
  say(`after reload: Cash ${kept.Cash?.int}, UnlockedLevel ${kept.UnlockedLevel?.int}, shown cash "${cash.text}"`);
  if (won.Cash?.int !== 2000 || kept.Cash?.int !== 2000) throw new Error(`cash not kept: ${JSON.stringify(kept.Cash)}`);
  if (kept.UnlockedLevel?.int !== 2) throw new Error(`unlocked level not kept: ${JSON.stringify(kept.UnlockedLevel)}`);
  if (cash.text !== '2000$') throw new Error(`the menu shows cash "${cash.text}"`);
  await shot('after-reload');

  // 6. A phone-shaped window: the canvas fills it at the phone's pixel ratio.
  const phone = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                           hasTouch: true, isMobile: true });
  const phoneStart = log.length;
  await openPage(phone);
  await waitLog(/^Scene: (TutorialMainMenu|MainMenu)$/, 90, phoneStart);
  const size = await page.evaluate(() => { const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight }; });
  say(`phone canvas ${size.w}x${size.h} pixels in a ${size.cw}x${size.ch} box`);
  if (size.cw !== 390 || size.ch !== 844 || size.w !== 1170 || size.h !== 2532) throw new Error('the canvas does not fill the phone');
  await page.setViewportSize({ width: 844, height: 390 });  // turned to landscape
  await page.waitForTimeout(500);
  const turned = await page.evaluate(() => { const c = document.getElementById('canvas'); return { w: c.width, h: c.height }; });
  say(`turned: canvas ${turned.w}x${turned.h}`);
  if (turned.w !== 2532 || turned.h !== 1170) throw new Error('the canvas did not follow the rotation');
  await shot('phone-landscape');
} catch (e) {
  failed = true;
  console.log('FAILED: ' + e.message);
  try { await shot('failure'); } catch {}
} finally {
  const frames = log.filter((l) => l.startsWith('Frames:'));
  if (frames.length) say(frames[frames.length - 1]);
  fs.writeFileSync(path.join(artifacts, 'page-log.txt'), log.join('\n') + '\n');
  await browser.close();
  server.close();
}
console.log(failed ? 'touch test: FAILED (page log in artifacts/page-log.txt)' : 'touch test: passed');
process.exit(failed ? 1 : 0);
