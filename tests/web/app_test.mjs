// The browser game as an app on a phone: it follows the window when it is resized or the phone
// turned, one tab at a time owns the saved game (a second one takes it over cleanly), a text field
// opens a phone's keyboard, a game that quits can be started again, a browser killed at the moment a
// save is reported stored keeps that save; the sizes of the controls the player touches at phone size
// are measured. Screenshots go to OUT_DIR.
//
//   node app_test.mjs URL OUT_DIR [SECTION...]     sections: turn tabs typing quit touch kill (all when none given)
import fs from 'node:fs';
import path from 'node:path';
import {
  check, enterRoom, launchBrowser, lobbyArrivals, openPage, pageErrors, pointOf, saved, scene, sleep, summary,
  throughIntro, touch, touchFirst, waitForScene,
} from './page_helpers.mjs';

const [url, outDir, ...only] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node app_test.mjs URL OUT_DIR [SECTION...]');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const wanted = (section) => only.length === 0 || only.includes(section);
const phone = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };
const upright = { ...phone, width: 390, height: 844 };
const shot = (page, name) => page.screenshot({ path: path.join(outDir, name + '.png') });

// A phone-sized page of its own browser, through the intro into the lobby, past what greets a player there.
async function openInLobby() {
  const browser = await launchBrowser();
  const page = await openPage(browser, phone);
  await page.goto(url, { waitUntil: 'load' });
  await throughIntro(page, true);
  await sleep(500);
  for (let i = 0; i < 4 && await touchFirst(page, lobbyArrivals, true); i++) await sleep(400);
  return { browser, page };
}

async function touchAreas(page) { return page.evaluate(() => window.velmora.touchAreas()); }
// The canvas has the window's shape (in device pixels) and every control is inside the window.
async function followsWindow(page, what) {
  await page.waitForFunction(() => {
    const dpr = window.devicePixelRatio || 1;
    return canvas.width === Math.floor(innerWidth * dpr) && canvas.height === Math.floor(innerHeight * dpr);
  }, { timeout: 5000, polling: 50 }).catch(() => {});
  await sleep(200);  // the next frame is drawn in the new shape
  const size = await page.evaluate(() => ({ w: innerWidth, h: innerHeight, cw: canvas.width, ch: canvas.height,
    dpr: window.devicePixelRatio || 1 }));
  const areas = await touchAreas(page);
  const outside = areas.filter((a) => a.x < -0.5 || a.y < -0.5 || a.x + a.w > size.w + 0.5 || a.y + a.h > size.h + 0.5);
  check(`${what}: the game's drawable is the window (${size.w}x${size.h})`,
    size.cw === Math.floor(size.w * size.dpr) && size.ch === Math.floor(size.h * size.dpr), `${size.cw}x${size.ch}`);
  check(`${what}: every control is on screen`, areas.length > 0 && outside.length === 0,
    `${areas.length} controls` + (outside.length ? '; outside: ' + JSON.stringify(outside.slice(0, 4)) : ''));
}

// Plays on at the table (calls, or folds where calling is not offered) until `done` says so.
async function playUntil(page, done, ms = 90000) {
  const until = Date.now() + ms;
  while (!(await done()) && Date.now() < until) {
    await touchFirst(page, ['ResultMoneyCharge/bt_exit', 'Next', 'bt_call', 'bt_check', 'bt_die'], true);
    await sleep(200);
  }
  return done();
}

try {
  // --- turning the phone and resizing the window ------------------------------------------------------
  if (wanted('turn')) {
    const browser = await launchBrowser();
    const page = await openPage(browser, phone);
    await page.goto(url, { waitUntil: 'load' });
    await waitForScene(page, 'IntroScene');
    await followsWindow(page, 'intro, sideways');
    await throughIntro(page, true);
    await enterRoom(page, 'Room0', true);
    // Through a deal until the betting buttons (at the bottom of the screen) are offered.
    await page.waitForFunction(() => window.velmora.pointOf('bt_call') || window.velmora.pointOf('bt_die'),
      { timeout: 60000, polling: 200 }).catch(() => {});
    for (let turn = 1; turn <= 3; turn++) {
      await page.setViewport(upright);
      await followsWindow(page, `table, upright (turn ${turn})`);
      if (turn === 1) await shot(page, 'turned_upright');
      await page.setViewport(phone);
      await followsWindow(page, `table, sideways again (turn ${turn})`);
      if (turn === 1) await shot(page, 'turned_sideways');
    }
    check('the game goes on after the turns', (await scene(page)) === 'PlayScene');
    await browser.close();

    // A desktop window resized at the table (narrower, then lower) keeps the betting buttons.
    const desktop = await launchBrowser();
    const wide = await openPage(desktop, { width: 1280, height: 720 });
    await wide.goto(url, { waitUntil: 'load' });
    await throughIntro(wide);
    await enterRoom(wide, 'Room0');
    await wide.waitForFunction(() => window.velmora.pointOf('bt_call') || window.velmora.pointOf('bt_die'),
      { timeout: 60000, polling: 200 }).catch(() => {});
    for (const [w, h] of [[900, 720], [1280, 520], [1000, 1000], [1280, 720]]) {
      await wide.setViewport({ width: w, height: h });
      await followsWindow(wide, `table, window ${w}x${h}`);
    }
    await shot(wide, 'resized_table');
    await desktop.close();
  }

  // --- two tabs: one owns the saved game, the other takes it over -------------------------------------
  if (wanted('tabs')) {
    const browser = await launchBrowser();
    const first = await openPage(browser, { width: 1280, height: 720 });
    await first.goto(url, { waitUntil: 'load' });
    await throughIntro(first);
    await enterRoom(first, 'Room0');
    const before = await saved(first, 'GAME');
    // A hand played to its result changes the money; the second tab opens right after.
    await playUntil(first, async () => (await pointOf(first, 'Next')) !== null);
    const last = await saved(first, 'GAME');
    check('the first tab\'s hand changed its money', before && last && before.gameMoney !== last.gameMoney,
      `${before && before.gameMoney} -> ${last && last.gameMoney}`);

    const second = await openPage(browser, { width: 1280, height: 720 });
    await second.bringToFront();
    await second.goto(url, { waitUntil: 'load' });
    await second.waitForFunction(() => getComputedStyle(document.getElementById('message')).display === 'flex',
      { timeout: 10000, polling: 100 }).catch(() => {});
    const told = await second.evaluate(() => ({ text: document.getElementById('messageText').textContent,
      button: document.getElementById('messageButton').textContent, started: !!(window.Module && Module.calledRun) }));
    check('a second tab says the game is open elsewhere and offers to take it over',
      /another tab/.test(told.text) && told.button === 'Play here' && !told.started, JSON.stringify(told));
    await shot(second, 'tab_elsewhere');
    check('the first tab plays on meanwhile', (await scene(first)) === 'PlayScene');

    await second.click('#messageButton');
    await waitForScene(second, 'IntroScene');
    const handed = await first.evaluate(() => ({ over: !!window.velmora.metrics.handedOver,
      text: document.getElementById('messageText').textContent,
      shown: getComputedStyle(document.getElementById('message')).display }));
    check('the first tab shows that the game was taken over', handed.over && handed.shown === 'flex' &&
      /moved to another tab/.test(handed.text), JSON.stringify(handed));
    await shot(first, 'tab_taken_over');
    await second.bringToFront();  // a screenshot brings its page to the front; the game plays in the other
    const took = await saved(second, 'GAME');
    check('the tab that took over has the first tab\'s last money', took && took.gameMoney === last.gameMoney,
      `${last.gameMoney} / ${took && took.gameMoney}`);

    // The second tab plays a hand; the first, stopped, copies nothing over it.
    await throughIntro(second);
    await enterRoom(second, 'Room0');
    await playUntil(second, async () => (await pointOf(second, 'Next')) !== null);
    const mine = await saved(second, 'GAME');
    await second.evaluate(() => new Promise((r) => Module.velmoraFinishSaves(r, false)));
    const stillFirst = await first.evaluate(() => window.velmora.metrics.persisted);
    await sleep(1500);
    check('the stopped tab stores nothing more', (await first.evaluate(() => window.velmora.metrics.persisted)) === stillFirst);
    await second.close();
    await first.bringToFront();
    // The first tab takes the game back with its button and finds the second tab's money.
    await first.click('#messageButton');
    await waitForScene(first, 'IntroScene');
    const back = await saved(first, 'GAME');
    check('taking the game back brings the other tab\'s money', back && mine && back.gameMoney === mine.gameMoney,
      `${mine && mine.gameMoney} / ${back && back.gameMoney}`);
    await browser.close();
  }

  // --- a phone's keyboard: the referral's identifier field gives an editable element the focus ------------
  if (wanted('typing')) {
    const { browser, page } = await openInLobby();
    await touch(page, 'Loby/Recommend', true);
    await page.waitForFunction(() => { const p = window.velmora.pointOf('bt_id_enter'); return p && p.enabled && p.reachable; },
      { timeout: 15000, polling: 100 });
    await touch(page, 'bt_id_enter', true);
    await page.waitForFunction(() => { const p = window.velmora.pointOf('RecommendIdInput/InputField');
      return p && p.reachable; }, { timeout: 10000, polling: 100 });
    check('before the field is touched no editable element has the focus',
      (await page.evaluate(() => document.activeElement && document.activeElement.id)) !== 'typing');
    await touch(page, 'RecommendIdInput/InputField', true);
    await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'typing',
      { timeout: 5000, polling: 50 }).catch(() => {});
    const focused = await page.evaluate(() => ({ id: document.activeElement && document.activeElement.id,
      editable: document.activeElement && document.activeElement.matches('input, textarea, [contenteditable]') }));
    check('touching the identifier field gives an editable element the focus (the phone\'s keyboard opens)',
      focused.id === 'typing' && focused.editable, JSON.stringify(focused));
    await page.keyboard.type('feed42');
    await page.keyboard.press('Backspace');
    await sleep(300);
    const typed = await page.evaluate(() => window.velmora.textOf('RecommendIdInput'));
    check('what is typed there reaches the field once, and backspace takes one character', typed === 'feed4', `'${typed}'`);
    await shot(page, 'referral_typing');
    await browser.close();
  }

  // --- where the game quits, the page offers to start again --------------------------------------------
  if (wanted('quit')) {
    const { browser, page } = await openInLobby();
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.velmora.pointOf('PopupExit/bt_ok'), { timeout: 10000, polling: 100 });
    await touch(page, 'PopupExit/bt_ok', true);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('message')).display === 'flex',
      { timeout: 10000, polling: 100 }).catch(() => {});
    const ended = await page.evaluate(() => ({ text: document.getElementById('messageText').textContent,
      button: document.getElementById('messageButton').textContent }));
    check('after the exit question the page offers to start again', ended.button === 'Play again', JSON.stringify(ended));
    await shot(page, 'quit_start_again');
    await page.tap('#messageButton');
    await waitForScene(page, 'IntroScene');
    check('its button starts the game again', true);
    await browser.close();
  }

  // --- the size of what the player touches at phone size -------------------------------------------------
  // Every control reachable on the intro, the lobby, its panels and the table, measured from the game's
  // own objects: the area that takes a control's touches, in CSS pixels. Printed as a measurement: the
  // controls under 44 x 44 are listed.
  if (wanted('touch')) {
    const browser = await launchBrowser();
    const page = await openPage(browser, phone);
    const sizes = new Map();
    const measure = async (where) => {
      for (const a of await touchAreas(page)) {
        const key = `${where}: ${a.name}`;
        const had = sizes.get(key);
        sizes.set(key, { w: Math.min(a.w, had ? had.w : 1e9), h: Math.min(a.h, had ? had.h : 1e9) });
      }
    };
    await page.goto(url, { waitUntil: 'load' });
    await waitForScene(page, 'IntroScene');
    await sleep(800);
    await measure('intro');
    await throughIntro(page, true);
    await sleep(500);
    for (let i = 0; i < 4; i++) { await measure('lobby'); if (!await touchFirst(page, lobbyArrivals, true)) break; await sleep(400); }
    await measure('lobby');
    for (const panel of ['Loby/Recommend', 'Loby/Option', 'Loby/MyCoffer', 'Loby/Store', 'Loby/FreeCharge']) {
      if (!await touchFirst(page, [panel], true)) continue;
      await sleep(1200);
      await measure(panel.replace('Loby/', ''));
      // Back to the lobby by the panel's close button (or the back key; a quit question is cancelled).
      for (let i = 0; i < 4 && await touchFirst(page, ['PopupExit/bt_cancel', 'exit_bt', 'bt_exit', 'bt_cancel'], true); i++)
        await sleep(600);
    }
    await enterRoom(page, 'Room0', true).catch(async (e) => { await shot(page, 'touch_stuck'); throw e; });
    const until = Date.now() + 60000;
    while (Date.now() < until && !(await pointOf(page, 'Next'))) {
      await measure('table');
      await touchFirst(page, ['bt_call', 'bt_check', 'bt_die'], true);
      await sleep(300);
    }
    const small = [...sizes].filter(([, v]) => v.w < 44 || v.h < 44)
      .map(([k, v]) => `${k} ${v.w.toFixed(0)}x${v.h.toFixed(0)}`);
    console.log(`touch areas at 844x390: ${sizes.size} measured, ${small.length} under 44x44 CSS px`);
    for (const line of small) console.log('  ' + line);
    check('the touch areas were measured', sizes.size > 0, `${sizes.size} controls`);
    await browser.close();
  }

  // --- a browser killed at the moment a save is stored keeps it ------------------------------------------
  // Each round opens the game on one browser profile, changes the money, and kills the whole browser
  // the moment the page reports the change stored (a bet: its save is stored; a prize: the win is on
  // screen). The next round's opening must find exactly the money the game held then.
  if (wanted('kill')) {
    const profile = fs.mkdtempSync(path.join(outDir, 'kill-profile-'));
    const rounds = Number(process.env.VELMORA_KILL_ROUNDS || 10);
    const kinds = [];
    for (let i = 0; i < rounds; i++) kinds.push('bet', 'prize');
    let expected = null, last = null, kept = { bet: 0, prize: 0 }, tried = { bet: 0, prize: 0 };
    for (const kind of [...kinds, 'reopen']) {
      const browser = await launchBrowser(profile);
      const page = await openPage(browser, phone);
      await page.goto(url, { waitUntil: 'load' });
      await waitForScene(page, 'IntroScene');
      const found = await saved(page, 'GAME');
      if (expected !== null) {
        tried[last]++;
        if (found && found.gameMoney === expected) kept[last]++;
        else console.log(`  after a killed ${last}: ${found && found.gameMoney}, the game held ${expected}`);
      }
      if (kind === 'reopen') { await browser.close(); break; }
      await throughIntro(page, true);
      await enterRoom(page, 'Room0', true);
      let killedAt = null;
      const kill = async () => {
        if (killedAt !== null) return;
        killedAt = (await saved(page, 'GAME')).gameMoney;
        // The whole browser at once: its own process and its helpers (a process group of their own).
        try { process.kill(-browser.process().pid, 'SIGKILL'); } catch { browser.process().kill('SIGKILL'); }
      };
      if (kind === 'bet') {
        // The first bet of the player's: armed just before the touch, killed when its save is stored.
        await page.waitForFunction(() => { const p = window.velmora.pointOf('bt_call') || window.velmora.pointOf('bt_check');
          return p && p.enabled; }, { timeout: 60000, polling: 100 });
        const before = (await saved(page, 'GAME')).gameMoney;
        page.on('console', (m) => { if (/^\[stored\]/.test(m.text())) kill().catch(() => {}); });
        await touchFirst(page, ['bt_call', 'bt_check'], true);
        const until = Date.now() + 10000;
        while (killedAt === null && Date.now() < until) await sleep(20);
        if (killedAt === before) console.log('  the bet changed no money (a check)');
      } else {
        // Hands are played until the player's win is shown; the browser dies right then.
        const until = Date.now() + 180000;
        while (killedAt === null && Date.now() < until) {
          if (await pointOf(page, 'WinnerMoney0')) await kill();
          else await touchFirst(page, ['ResultMoneyCharge/bt_exit', 'Next', 'bt_call', 'bt_check'], true);
          await sleep(30);
        }
      }
      expected = killedAt;
      last = kind;
      if (killedAt === null) { console.log(`  no ${kind} to kill at`); expected = null; await browser.close(); }
      await new Promise((r) => setTimeout(r, 300));
    }
    // A round in which the player won nothing in its three minutes has no prize to kill at: it is
    // told, not counted; every kill that happened must have kept its change.
    // A bet happens in every round; a prize only when the player wins within the round's time.
    check(`a browser killed when a bet is stored keeps it (${tried.bet} kills)`,
      tried.bet > 0 && kept.bet === tried.bet, `${kept.bet} of ${tried.bet} kept, ${rounds} rounds`);
    if (tried.prize === 0) console.log(`  no prize was won in ${rounds} rounds: the kill at a prize was not tried`);
    else check(`a browser killed when a prize is stored keeps it (${tried.prize} kills)`,
      kept.prize === tried.prize, `${kept.prize} of ${tried.prize} kept, ${rounds} rounds`);
    fs.rmSync(profile, { recursive: true, force: true });
  }
} catch (e) {
  check('the app checks run to their end', false, e.stack || String(e));
}
check('no script errors on the pages', pageErrors.length === 0, pageErrors.join(' | '));
process.exit(summary());
