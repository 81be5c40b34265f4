// Plays the browser build in headless Chromium as a player would: opens the served page, enters the
// first room by a click, plays a hand by clicking the betting buttons, leaves the table, reloads the
// page and finds the money it saved. The page names its manifest and keeps its build in a service
// worker, so a second visit without the network plays; an invitation link's page leads to the browser
// game, which takes the inviter. A phone held upright sees the notice to turn it; held sideways, a
// tap enters a room. Screenshots of the lobby and the table go to OUT_DIR; the measurements are
// printed as one JSON line starting "measurements:".
//
//   node page_test.mjs URL OUT_DIR
import fs from 'node:fs';
import path from 'node:path';
import {
  check, click, consoleErrors, enterRoom, launchBrowser, openPage as openPageIn, pageErrors, pointOf, saved, scene, sleep, summary,
  throughIntro, waitForScene,
} from './page_helpers.mjs';
import { gameProcessMemory, measurePhone, processesBelow } from './phone_timing.mjs';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node page_test.mjs URL OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

const browser = await launchBrowser();
const profile = browser.profileDir;
const openPage = (viewport) => openPageIn(browser, viewport);

async function persistedCount(page) { return page.evaluate(() => window.velmora.metrics.persisted); }
async function waitPersisted(page, after) {
  await page.waitForFunction((n) => window.velmora.metrics.persisted > n, { timeout: 20000, polling: 100 }, after);
}

// The resident memory of the browser's renderer processes (the open tabs), in bytes.
function rendererRss(rootPid) {
  return processesBelow(rootPid).filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.rss, 0);
}

function stats(values) {
  if (!values.length) return null;
  const v = [...values].sort((a, b) => a - b);
  const at = (q) => v[Math.min(v.length - 1, Math.floor(q * v.length))];
  return { n: v.length, median: +at(0.5).toFixed(2), p95: +at(0.95).toFixed(2), max: +v.at(-1).toFixed(2) };
}

const measurements = {};
try {
  // --- first visit: the lobby -----------------------------------------------------------------------
  const page = await openPage({ width: 1280, height: 720 });
  for (const other of await browser.pages()) if (other !== page) await other.close();  // the blank start tab
  const transfers = {};
  page.on('response', async (r) => {
    // The build's files carry a hash of their contents in their names: velmora.<hash>.wasm.
    const name = (new URL(r.url()).pathname.split('/').pop() || 'index.html').replace(/\.[0-9a-f]{16}\./, '.');
    transfers[name] = { status: r.status(), encoding: r.headers()['content-encoding'] || 'identity' };
  });
  const cdp = await page.target().createCDPSession();
  await cdp.send('Network.enable');
  let downloaded = 0;
  cdp.on('Network.loadingFinished', (e) => { downloaded += e.encodedDataLength; });

  await page.goto(url, { waitUntil: 'load' });
  await waitForScene(page, 'IntroScene');
  await page.screenshot({ path: path.join(outDir, 'intro.png') });
  await throughIntro(page);
  const m0 = await page.evaluate(() => window.velmora.metrics);
  measurements.firstInteractiveFrameMs = Math.round(m0.interactiveAt);
  measurements.transferredBytes = downloaded;
  check('the page opens the lobby', true, `first interactive frame at ${Math.round(m0.interactiveAt)} ms`);
  for (const f of ['velmora.js', 'velmora.wasm', 'velmora.data'])
    check(`${f} is served`, transfers[f] && transfers[f].status === 200, JSON.stringify(transfers[f]));
  measurements.encodings = Object.fromEntries(Object.entries(transfers).map(([k, v]) => [k, v.encoding]));
  await sleep(800);
  await page.screenshot({ path: path.join(outDir, 'lobby.png') });

  const start = await saved(page, 'GAME');
  check('a new player has a saved game', start && typeof start.gameMoney === 'string', JSON.stringify(start));

  // --- the table: a hand played by clicks -----------------------------------------------------------
  await enterRoom(page, 'Room0');
  const tableAt = await page.evaluate(() => performance.now());
  let clicks = 0, handDone = false, tableShot = false;
  const deadline = Date.now() + 120000;
  while (!handDone && Date.now() < deadline) {
    if (!tableShot && (await page.evaluate((t) => performance.now() - t, tableAt)) > 4000) {
      await page.screenshot({ path: path.join(outDir, 'table.png') });
      tableShot = true;
    }
    const charge = await pointOf(page, 'ResultMoneyCharge/bt_exit');
    const next = await pointOf(page, 'Next');
    const call = await pointOf(page, 'bt_call');
    const die = await pointOf(page, 'bt_die');
    if (charge) await click(page, 'ResultMoneyCharge/bt_exit');
    else if (next) handDone = true;
    else if (call && call.enabled) {
      await page.mouse.click(call.x, call.y);
      clicks++;
    } else if (die && die.enabled) {
      // Calling is not offered (an all-in costs more than the call): fold rather than risk everything.
      await page.mouse.click(die.x, die.y);
      clicks++;
    }
    await sleep(150);
  }
  check('a hand is played to its result by clicks', handDone && clicks > 0, `${clicks} betting clicks`);
  measurements.memoryAtTable = gameProcessMemory(browser.process().pid);
  const frames = await page.evaluate((t) => window.velmora.metrics.frames.filter((f) => f[0] >= t), tableAt);
  const deal = frames.filter((f) => f[0] < tableAt + 6000);
  measurements.dealFrameCpuMs = stats(deal.map((f) => f[1]));
  measurements.dealFrameIntervalMs = stats(deal.slice(1).map((f, i) => f[0] - deal[i][0]));
  await page.screenshot({ path: path.join(outDir, 'table_result.png') });
  if (!tableShot) await page.screenshot({ path: path.join(outDir, 'table.png') });

  // A pot split between seats that all paid the same (the board plays) leaves the money as it was:
  // then the player's seat must say so.
  const afterHand = await saved(page, 'GAME');
  const myResult = await page.evaluate(() => window.velmora.textOf('WinnerMoney0'));
  const even = ['Even', '본전'].includes(myResult);
  check('the hand changed the saved money, or the seat reads even', afterHand &&
    (afterHand.gameMoney !== start.gameMoney || even),
    `${start && start.gameMoney} -> ${afterHand && afterHand.gameMoney} (the seat reads "${myResult}")`);

  // Leave the table; a hand that starts meanwhile is played on by clicks until the table lets go.
  await click(page, 'GameExit');
  await page.waitForFunction(() => window.velmora.pointOf('PopupExit/bt_ok'), { timeout: 10000, polling: 100 });
  await click(page, 'PopupExit/bt_ok');
  const leaveBy = Date.now() + 90000;
  while ((await scene(page)) !== 'LobyScene' && Date.now() < leaveBy) {
    const call = await pointOf(page, 'bt_call');
    const die = await pointOf(page, 'bt_die');
    if (call && call.enabled) await page.mouse.click(call.x, call.y);
    else if (die && die.enabled) await page.mouse.click(die.x, die.y);
    await sleep(200);
  }
  await waitForScene(page, 'LobyScene');
  const inLobby = await saved(page, 'GAME');
  const shownMoney = await page.evaluate(() => window.velmora.textOf('MyMoney'));
  const memory = await page.metrics();
  measurements.wasmHeapBytes = await page.evaluate(() => Module.HEAPU8.length);
  measurements.jsHeapUsedBytes = memory.JSHeapUsedSize;
  measurements.tabRssBytes = rendererRss(browser.process().pid);
  measurements.memoryInLobby = gameProcessMemory(browser.process().pid);
  // Let the last save reach IndexedDB: the copy after each save runs in the background.
  const n = await persistedCount(page);
  await page.evaluate(() => Module.velmoraPersist());
  await waitPersisted(page, n);

  // --- back again: the saved money survives a reload ------------------------------------------------
  await page.reload({ waitUntil: 'load' });
  await throughIntro(page);
  const reloaded = await saved(page, 'GAME');
  check('after a reload the saved money is the one saved at the table',
    reloaded && inLobby && reloaded.gameMoney === inLobby.gameMoney,
    `${inLobby && inLobby.gameMoney} / ${reloaded && reloaded.gameMoney}`);
  check('the lobby shows the same money after the reload',
    (await page.evaluate(() => window.velmora.textOf('MyMoney'))) === shownMoney, shownMoney);
  // The page can be installed: a manifest in the player's language and a service worker that keeps
  // the build.
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const r = await fetch(link.href);
    return r.ok ? r.json() : null;
  });
  check('the page names a manifest for a full-screen landscape game with an icon',
    manifest && manifest.display === 'fullscreen' && manifest.orientation === 'landscape' &&
    /Velmora/.test(manifest.name) && manifest.icons.length > 0, JSON.stringify(manifest));
  const koManifest = await page.evaluate(async () => (await fetch('manifest.ko.webmanifest')).json());
  check('the Korean manifest names the game in Korean', /벨모라/.test(koManifest.name), koManifest.name);
  const worker = await page.evaluate(() => navigator.serviceWorker.ready.then((r) => !!r.active));
  check('a service worker keeps the build', worker);
  await page.close();

  // --- an invitation: the link's page offers the browser game, which takes the inviter ----------------
  const invitePage = await openPage({ width: 1280, height: 720 });
  await invitePage.evaluateOnNewDocument(() => {
    window.sharedToSheet = [];
    navigator.share = (data) => { window.sharedToSheet.push(data); return Promise.resolve(); };
  });
  await invitePage.goto(new URL('api/recommend.php?store=google&package_name=kr.co.quarvel.velmora&id=feedc0de42', url).href,
    { waitUntil: 'load' });
  const links = await invitePage.evaluate(() => [...document.querySelectorAll('a')].map((a) => a.getAttribute('href')));
  check('the shared link opens a page with the game\'s link and the browser game',
    links.includes('velmora://invite?feedc0de42') && links.includes('/?invite=feedc0de42'), JSON.stringify(links));
  await invitePage.goto(new URL('/?invite=feedc0de42', url).href, { waitUntil: 'load' });
  await waitForScene(invitePage, 'IntroScene');
  check('the browser game takes the invitation\'s inviter',
    (await invitePage.evaluate(() => window.velmora.inviter())) === 'feedc0de42');
  check('the address loses the invitation once taken', (await invitePage.evaluate(() => location.search)) === '',
    await invitePage.evaluate(() => location.href));
  // The referral panel's share button hands the link to the browser's share sheet where there is one
  // (this browser has none: a stand-in sheet records what it is given).
  await throughIntro(invitePage);
  await sleep(500);
  for (const name of ['DayGiftItem/bt_ok', 'PopupCardChoice/classic', 'PopupReview/bt_no']) {
    const p = await pointOf(invitePage, name);
    if (p && p.enabled) { await invitePage.mouse.click(p.x, p.y); await sleep(400); }
  }
  // The browser's back is the game's back key: on the lobby itself it asks whether to quit, and the page stays.
  await invitePage.goBack({ timeout: 5000 }).catch(() => {});
  await invitePage.waitForFunction(() => window.velmora.pointOf('PopupExit/bt_cancel'), { timeout: 10000, polling: 100 })
    .catch(() => {});
  check('the browser\'s back asks the game\'s quit question and the page stays',
    (await pointOf(invitePage, 'PopupExit/bt_cancel')) !== null && (await scene(invitePage)) === 'LobyScene', invitePage.url() + ' backs ' + (await invitePage.evaluate(() => window.velmora.metrics.backs)));
  if (await pointOf(invitePage, 'PopupExit/bt_cancel')) await click(invitePage, 'PopupExit/bt_cancel');
  await sleep(300);

  await click(invitePage, 'Loby/Recommend');
  await invitePage.waitForFunction(() => window.velmora.pointOf('bt_share'), { timeout: 10000, polling: 100 });
  for (const name of ['RecommendReward/bt_ok']) {
    const p = await pointOf(invitePage, name);
    if (p && p.enabled) { await invitePage.mouse.click(p.x, p.y); await sleep(400); }
  }
  // The panel asks the server for waiting rewards first, under its loading overlay: touch again
  // until the touch reaches the button.
  for (let tries = 0; tries < 20 && !(await invitePage.evaluate(() => window.sharedToSheet.length)); tries++) {
    await click(invitePage, 'bt_share');
    await sleep(500);
  }
  const shared = await invitePage.evaluate(() => ({ sheet: window.sharedToSheet, seen: window.velmora.metrics.shared }));
  check('the share button hands the invitation link to the share sheet',
    shared.sheet.length === 1 && /recommend\.php\?store=google&package_name=kr\.co\.quarvel\.velmora&id=/.test(shared.sheet[0].url),
    JSON.stringify(shared));
  await invitePage.screenshot({ path: path.join(outDir, 'referral_share.png') });
  await invitePage.close();

  // --- a second visit without the network: the page and the game come from the service worker -------
  const offline = await openPage({ width: 1280, height: 720 });
  const offlineCdp = await offline.target().createCDPSession();
  await offlineCdp.send('Network.enable');
  const fromWorker = new Set();
  let warmBytes = 0;
  offlineCdp.on('Network.responseReceived', (e) => { if (e.response.fromServiceWorker) fromWorker.add(e.requestId); });
  offlineCdp.on('Network.loadingFinished', (e) => { if (!fromWorker.has(e.requestId)) warmBytes += e.encodedDataLength; });
  await offline.setOfflineMode(true);
  await offline.goto(url, { waitUntil: 'load' });
  await waitForScene(offline, 'IntroScene');
  await throughIntro(offline);
  check('a second visit without the network plays from the cache', (await scene(offline)) === 'LobyScene');
  measurements.offlineVisitNetworkBytes = warmBytes;
  measurements.offlineVisitFromServiceWorker = fromWorker.size;
  await offline.screenshot({ path: path.join(outDir, 'offline_lobby.png') });
  await offline.close();

  // --- a phone ---------------------------------------------------------------------------------------
  const upright = await openPage({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  await upright.goto(url, { waitUntil: 'load' });
  const notice = await upright.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  check('a phone held upright is asked to turn it', notice !== 'none', notice);
  await upright.screenshot({ path: path.join(outDir, 'phone_portrait.png') });
  await upright.close();

  const sideways = await openPage({ width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  await sideways.goto(url, { waitUntil: 'load' });
  await throughIntro(sideways, true);
  check('a phone held sideways sees no notice',
    (await sideways.evaluate(() => getComputedStyle(document.getElementById('turn')).display)) === 'none');
  await sleep(500);
  await sideways.screenshot({ path: path.join(outDir, 'phone_lobby.png') });
  await enterRoom(sideways, 'Room0', true).catch(() => {});
  check('taps open the lobby and enter a room', (await scene(sideways)) === 'PlayScene');
  const audio = await sideways.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
  check('the first touch woke the audio', audio === 'running', audio);
  await sleep(3000);
  await sideways.screenshot({ path: path.join(outDir, 'phone_table.png') });
  await sideways.close();

  check('no script errors on the page', pageErrors.length === 0, pageErrors.join(' | '));
  check('no errors in the console (WebGL\'s included)', consoleErrors.length === 0, consoleErrors.join(' | '));

  // --- a mid-range phone: cold and warm visits and a deal's frames, measured only ----------------
  // A measurement, not a check: a run that cannot finish it says why and the checks above stand.
  try {
    measurements.phone = await measurePhone(browser, url, { throughIntro, enterRoom });
    console.log(`phone: first answered touch ${measurements.phone.cold.firstTouchMs} ms cold ` +
      `(${measurements.phone.cold.bytesBeforeFirstTouch} bytes downloaded before it), ` +
      `${measurements.phone.warm.firstTouchMs} ms warm (${measurements.phone.warm.bytesBeforeFirstTouch} bytes); ` +
      `p95 gap between frames during a deal ${measurements.phone.dealFrameGapP95Ms} ms ` +
      '(CPU 4x slower, 9 Mbit/s, 150 ms round trip; targets 4 s, 1.5 s, 33 ms)');
  } catch (e) {
    console.log(`phone: NOT MEASURED, the throttled visit stopped: ${e.stack || e}`);
  }
} catch (e) {
  check('the visit runs to its end', false, e.stack || String(e));
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log('measurements: ' + JSON.stringify(measurements));
process.exit(summary());
