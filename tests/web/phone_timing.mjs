// Measurements the page test prints (they pass or fail nothing): the page as a mid-range phone meets it
// (the CPU four times slower, a 4G-like network of 9 Mbit/s with a 150 ms round trip), and the memory
// of the game's own browser processes.
import fs from 'node:fs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function readStatus(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  const kb = (key) => {
    const m = new RegExp(`${key}:\\s+(\\d+) kB`).exec(status);
    return m ? Number(m[1]) * 1024 : 0;
  };
  return { rss: kb('VmRSS'), anon: kb('RssAnon'), virtual: kb('VmSize') };
}

// The browser's processes below rootPid by type ("renderer", "gpu-process", ...), with their memory.
export function processesBelow(rootPid) {
  const children = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(d));
    } catch { /* gone */ }
  }
  const out = [];
  const todo = [rootPid];
  while (todo.length) {
    for (const pid of children.get(todo.pop()) || []) {
      todo.push(pid);
      try {
        const type = (/--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8')) || [])[1];
        if (type) out.push({ pid, type, ...readStatus(pid) });
      } catch { /* gone */ }
    }
  }
  return out;
}

// The game tab's renderer and the GPU process, in bytes resident (rss) and of it private (anon). The
// game's renderer is the one that holds the WebAssembly memory: its reserved address space (the
// memory and its guard region) is gigabytes larger than any other renderer's.
export function gameProcessMemory(rootPid) {
  const all = processesBelow(rootPid);
  const renderers = all.filter((p) => p.type === 'renderer').sort((a, b) => b.virtual - a.virtual);
  const gpu = all.find((p) => p.type === 'gpu-process');
  const mb = (b) => Math.round(b / 1048576);
  return {
    tabRendererRssMB: renderers.length ? mb(renderers[0].rss) : null,
    tabRendererPrivateMB: renderers.length ? mb(renderers[0].anon) : null,
    allRenderersRssMB: mb(renderers.reduce((s, p) => s + p.rss, 0)),
    gpuProcessRssMB: gpu ? mb(gpu.rss) : null,
  };
}

function p95(values) {
  if (!values.length) return null;
  const v = [...values].sort((a, b) => a - b);
  return +v[Math.min(v.length - 1, Math.floor(0.95 * v.length))].toFixed(1);
}

async function throttle(page) {
  const cdp = await page.target().createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 150, downloadThroughput: 9e6 / 8, uploadThroughput: 3e6 / 8,
  });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  return cdp;
}

// One visit: the bytes downloaded until the intro answers a touch, and when that was (ms after the
// navigation began). The intro answers from its first drawn frame on (window.velmora.metrics).
async function visit(page, url) {
  const cdp = await throttle(page);
  let bytes = 0, counting = true;
  const cached = new Set();  // answered by the service worker or the browser's cache: not downloaded
  cdp.on('Network.responseReceived', (e) => {
    if (e.response.fromServiceWorker || e.response.fromDiskCache) cached.add(e.requestId);
  });
  cdp.on('Network.loadingFinished', (e) => { if (counting && !cached.has(e.requestId)) bytes += e.encodedDataLength; });
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => window.velmora && window.velmora.metrics.interactiveAt !== null,
    { timeout: 120000, polling: 50 });
  counting = false;
  const at = await page.evaluate(() => window.velmora.metrics.interactiveAt);
  return { cdp, firstTouchMs: Math.round(at), bytesBeforeFirstTouch: bytes };
}

// helpers: { throughIntro(page, tap), enterRoom(page, room, tap) } from the page test.
export async function measurePhone(browser, url, helpers) {
  const result = {};
  const context = await browser.createBrowserContext();  // a cold cache, no service worker yet
  try {
    const viewport = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
    const cold = await context.newPage();
    await cold.setViewport(viewport);
    const first = await visit(cold, url);
    result.cold = { firstTouchMs: first.firstTouchMs, bytesBeforeFirstTouch: first.bytesBeforeFirstTouch };
    // The background packages and the service worker settle before the warm visit.
    await cold.waitForFunction(() => navigator.serviceWorker.controller || window.velmora.metrics.packages.sounds,
      { timeout: 120000, polling: 200 });
    await cold.evaluate(() => navigator.serviceWorker.ready);
    await sleep(1500);
    await cold.close();

    const warmPage = await context.newPage();
    await warmPage.setViewport(viewport);
    const warm = await visit(warmPage, url);
    result.warm = { firstTouchMs: warm.firstTouchMs, bytesBeforeFirstTouch: warm.bytesBeforeFirstTouch };

    // Frame pacing during a deal, still with the CPU slowed: the gaps between the browser's frames
    // (requestAnimationFrame) over the table's first seconds.
    await helpers.throughIntro(warmPage, true);
    await helpers.enterRoom(warmPage, 'Room0', true);
    const gaps = await warmPage.evaluate(() => new Promise((resolve) => {
      const stamps = [];
      const until = performance.now() + 6000;
      function frame(t) {
        stamps.push(t);
        if (t < until) requestAnimationFrame(frame);
        else resolve(stamps.slice(1).map((s, i) => s - stamps[i]));
      }
      requestAnimationFrame(frame);
    }));
    result.dealFrameGapP95Ms = p95(gaps);
    result.dealFrames = gaps.length + 1;
    await warm.cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await warmPage.close();
  } finally {
    await context.close();
  }
  return result;
}
