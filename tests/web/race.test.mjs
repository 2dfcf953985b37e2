// The browser build played as a phone: touch drags alone run a race to its results, the save is
// kept by the browser for the next visit, and a hidden tab stops game time.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { serve, launch, open, drag, summaryOf, newProfile } from './browser.mjs';

const RACE = '--seed 1 --until-results --summary';
const wait = (ms) => new Promise((r) => setTimeout(r, ms));
let server;
let profile;

before(async () => { server = await serve(); profile = newProfile(); });
after(() => { server.close(); fs.rmSync(profile, { recursive: true, force: true }); });

/// Drags every 400 ms (sideways, as the native combat run does) until the summary line comes.
async function playToResults(cdp, log, page, screenshotAfterDrags) {
  const dxs = [-60, -30, 0, 30, 60, 0, -30, 30];
  let shot = null;
  for (let k = 0; k < 1500 && !summaryOf(log); ++k) {
    await drag(cdp, 270, 300, dxs[k % dxs.length]);
    if (k === screenshotAfterDrags) shot = await page.screenshot({ encoding: 'base64' });
    await wait(350);
  }
  return { summary: summaryOf(log), shot };
}

test('touch drags alone play a race to its results, and a second visit finds its knock-outs', async () => {
  let browser = await launch(profile);
  let knockedOut;
  try {
    const { page, log, cdp } = await open(browser, server, RACE);
    const { summary, shot } = await playToResults(cdp, log, page, 20);
    assert.ok(summary, 'no summary line; the last lines: ' + log.lines.slice(-5).join(' | '));
    assert.equal(summary.race.finished, true);
    assert.equal(summary.race.results.length, 30);
    const fired = summary.combat.shots.Normal + summary.combat.shots.Ametralladora + summary.combat.shots.Grenade;
    assert.ok(fired >= 10, `only ${fired} shots`);
    assert.equal(summary.errors, 0);
    assert.equal(summary.storeErrors, 0);
    assert.deepEqual(log.errors, []);
    knockedOut = summary.prefs.Destroyed;
    assert.ok(knockedOut > 0, 'no knock-outs stored');
    // A picture of the race, not a blank canvas: many colours in the middle of the screen.
    const png = Buffer.from(shot, 'base64');
    assert.ok(png.length > 20000, `the mid-race screenshot is ${png.length} bytes: one colour?`);
    // Written back to IndexedDB at the end of the run.
    await page.waitForFunction(() => window.boomrushExitStatus === 0, { timeout: 30000 });
    await wait(1500);
  } finally {
    await browser.close();
  }
  // The same profile: a new browser finds the stored knock-outs.
  browser = await launch(profile);
  try {
    const { log } = await open(browser, server, '--seed 1 --scene RunnerLevelEditor --frames 120 --summary');
    for (let i = 0; i < 120 && !summaryOf(log); ++i) await wait(500);
    const again = summaryOf(log);
    assert.ok(again, 'no summary on the second visit');
    assert.ok(again.prefs, 'no race on the second visit: ' + JSON.stringify(again).slice(0, 300));
    assert.equal(again.prefs.Destroyed, knockedOut);
  } finally {
    await browser.close();
  }
});

test('a hidden tab stops game time', async () => {
  const browser = await launch(newProfile());
  try {
    const opened = Date.now();
    const { page, log, cdp } = await open(browser, server, '--seed 1 --frames 400 --summary');
    await page.waitForFunction(() => document.getElementById('status').style.display === 'none', { timeout: 30000 });
    await wait(1500);
    // The tab goes to the background for three seconds.
    await cdp.send('Emulation.setFocusEmulationEnabled', { enabled: false });
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      window.dispatchEvent(new Event('blur'));
    });
    const before = Date.now();
    await wait(3000);
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
      Object.defineProperty(document, 'hidden', { value: false, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      window.dispatchEvent(new Event('focus'));
    });
    const hiddenFor = (Date.now() - before) / 1000;
    for (let i = 0; i < 2400 && !summaryOf(log); ++i) await wait(50);
    const visit = (Date.now() - opened) / 1000;
    const s = summaryOf(log);
    assert.ok(s, 'no summary');
    assert.equal(s.frames, 400);
    assert.deepEqual(log.errors, []);
    // Game time follows the wall clock while shown, and stands still for the hidden seconds.
    assert.ok(hiddenFor >= 3);
    assert.ok(s.time <= visit - hiddenFor + 0.5, `game time ${s.time} s of a ${visit} s visit hidden for ${hiddenFor} s`);
  } finally {
    await browser.close();
  }
});
