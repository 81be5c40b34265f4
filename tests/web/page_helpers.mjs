// What the browser build's page tests share: a headless Chromium, pages that report their errors, and
// the moves of a player (touches on the game's objects, found by name through window.velmora).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const results = { passed: 0, failed: 0 };
export function check(what, ok, detail = '') {
  if (ok) results.passed++;
  else results.failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  return ok;
}
export function summary() {
  console.log(`${results.passed} passed, ${results.failed} failed`);
  return results.failed ? 1 : 0;
}

// Software WebGL 2 in a headless browser; the sandbox cannot start as root. `profile` keeps the
// browser's storage between launches (a new scratch folder when not given).
export async function launchBrowser(profile) {
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--enable-webgl', '--ignore-gpu-blocklist',
    '--autoplay-policy=no-user-gesture-required', '--lang=en-US', '--window-size=1280,720'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const userDataDir = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-page-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, args, userDataDir, protocolTimeout: 120000,
  });
  browser.profileDir = userDataDir;
  return browser;
}

export const pageErrors = [];
export const consoleErrors = [];  // errors in the console, and WebGL's complaints (logged as warnings)
export async function openPage(browser, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (e) => { pageErrors.push(e.message); if (process.env.DEBUG_PAGE) console.log('  pageerror:', e.stack); });
  page.on('console', (m) => {
    // Missing pictures (a 404) are the game's to handle: it shows none; only other errors are printed.
    if ((m.type() === 'error' && !/^Failed to load resource/.test(m.text())) || /velmora: /.test(m.text()))
      console.log('  page:', m.text().slice(0, 400));
    if ((m.type() === 'error' && !/^Failed to load resource/.test(m.text())) || /WebGL|GL_INVALID/.test(m.text()))
      consoleErrors.push(m.text().slice(0, 200));
  });
  return page;
}

export async function scene(page) { return page.evaluate(() => window.velmora.scene()); }
export async function waitForScene(page, name, ms = 60000) {
  await page.waitForFunction((n) => window.velmora && window.velmora.scene() === n &&
    window.velmora.metrics.scenes.length && window.velmora.metrics.scenes.at(-1).name === n &&
    window.velmora.metrics.scenes.at(-1).drawnAt !== null, { timeout: ms, polling: 100 }, name);
}
export async function pointOf(page, name) { return page.evaluate((n) => window.velmora.pointOf(n), name); }
// A touch (a tap on a touch screen, else a click) in the middle of the named object.
export async function touch(page, name, tap = false) {
  const p = await pointOf(page, name);
  if (!p) throw new Error(`'${name}' is not on screen`);
  if (tap) await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y);
  return p;
}
export async function click(page, name) { return touch(page, name, false); }
// Touches the first object of the list that is shown, enabled and not covered; its name, or null.
export async function touchFirst(page, names, tap = false) {
  for (const name of names) {
    const p = await pointOf(page, name);
    if (p && p.enabled && p.reachable !== false) {
      if (tap) await page.touchscreen.tap(p.x, p.y);
      else await page.mouse.click(p.x, p.y);
      return name;
    }
  }
  return null;
}
export async function saved(page, key) { return page.evaluate((k) => window.velmora.saved(k), key); }

// From the intro to the lobby: what the intro shows first (a notice, the house advertisement, the
// promotion, an update offer) is closed, then the start button is touched.
export async function throughIntro(page, tap = false) {
  const closers = ['Caution/bt_ok', 'PopupPlayLimitView/bt_ok', 'HouseAD/bt_exit', 'PopupVersionUpdate/bt_no',
    'PopupGoogleLogin/bt_cancel', 'GCross/down_bt', 'StartButton'];
  const until = Date.now() + 60000;
  while ((await scene(page)) !== 'LobyScene' && Date.now() < until) {
    await touchFirst(page, closers, tap);
    await sleep(300);
  }
  await waitForScene(page, 'LobyScene');
}
// What the lobby shows on arrival (the daily gift, the card design choice, a review request).
export const lobbyArrivals = ['DayGiftItem/bt_ok', 'PopupCardChoice/classic', 'PopupReview/bt_no',
  'PopupGoogleLogin/bt_cancel', 'PopupCofferResult/bt_ok', 'PopupExit/bt_cancel'];
// From the lobby to the table of a room: the lobby's arrivals are answered first, then the room is touched.
export async function enterRoom(page, room, tap = false) {
  const until = Date.now() + 60000;
  while ((await scene(page)) === 'LobyScene' && Date.now() < until) {
    await touchFirst(page, [...lobbyArrivals, room], tap);
    await sleep(400);
  }
  await waitForScene(page, 'PlayScene');
}
