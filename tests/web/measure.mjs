// Not a test: times the site in headless Chromium as a 540x960 phone, for docs/web.md.
//   node measure.mjs [seconds]   prints the first frame's time after the page's load and the frame rate
//                                over the next seconds (default 20) of a race, and takes
//                                docs/screenshots/web.png mid-race when SHOT=1.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, open, drag, newProfile } from './browser.mjs';

const seconds = Number(process.argv[2] || 20);
const here = path.dirname(fileURLToPath(import.meta.url));
const server = await serve();
const profile = newProfile();
const browser = await launch(profile);
try {
  const { page, cdp } = await (async () => {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      window.frameTimes = [];
      const raf = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (cb) => raf((t) => { cb(t); window.frameTimes.push(performance.now()); });
    });
    await page.setViewport({ width: 540, height: 960, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
    const { port } = server.address();
    await page.goto(`http://127.0.0.1:${port}/?args=${encodeURIComponent('--seed 1 --until-results')}`, { waitUntil: 'load' });
    return { page, cdp: await page.createCDPSession() };
  })();
  await page.waitForFunction(() => window.frameTimes.length > 0, { timeout: 120000, polling: 50 });
  const load = await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
  const first = await page.evaluate(() => window.frameTimes[0]);
  // Play as the tests do, then count the frames of the next seconds.
  const dxs = [-60, -30, 0, 30, 60, 0, -30, 30];
  const from = await page.evaluate(() => [window.frameTimes.length, performance.now()]);
  let shot = null;
  for (let k = 0; k * 0.4 < seconds; ++k) {
    await drag(cdp, 270, 300, dxs[k % dxs.length]);
    if (process.env.SHOT && k === Math.floor(seconds / 0.8)) shot = await page.screenshot();
    await new Promise((r) => setTimeout(r, 350));
  }
  const to = await page.evaluate(() => [window.frameTimes.length, performance.now()]);
  const fps = (to[0] - from[0]) / ((to[1] - from[1]) / 1000);
  console.log(`load event ${(load / 1000).toFixed(2)} s, first frame ${(first / 1000).toFixed(2)} s after navigation` +
              ` (${((first - load) / 1000).toFixed(2)} s after load); ${fps.toFixed(1)} frames a second over ${seconds} s`);
  if (shot) {
    const out = path.resolve(here, '../../docs/screenshots/web.png');
    fs.writeFileSync(out, shot);
    console.log(`screenshot: ${out} (${shot.length} bytes)`);
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
