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

// Another tab brought to the front hides this one for real (no animation frames, the page's own
// visibilitychange): the race pauses there, game time stands still from then on, and on return the
// pause card waits for a tap (none comes).
test('a hidden tab pauses the race: game time stops and "Tap to resume" shows', async () => {
  const browser = await launch(newProfile());
  try {
    const FRAMES = 300;
    const opened = Date.now();
    const { page, log } = await open(browser, server, `--seed 1 --scene RunnerLevelEditor --frames ${FRAMES} --summary`);
    // A second of race at 60 frames a second first, however slow the machine.
    await page.waitForFunction(() => window.framesRun >= 60, { timeout: 120000, polling: 50 });
    assert.equal(summaryOf(log), null, 'the run ended before the tab was hidden');
    const hiddenAt = Date.now();
    const other = await browser.newPage();
    await other.bringToFront();
    assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
    await wait(3000);
    await page.bringToFront();
    const back = Date.now();
    assert.equal(await page.evaluate(() => document.visibilityState), 'visible');
    for (let i = 0; i < 2400 && !summaryOf(log); ++i) await wait(50);
    const s = summaryOf(log);
    assert.ok(s, 'no summary; the last lines: ' + log.lines.slice(-5).join(' | '));
    assert.equal(s.frames, FRAMES);
    assert.deepEqual(log.errors, []);
    assert.equal(s.errors, 0);
    // The frames after the return ran paused: the card is up and the race goes no further.
    assert.ok(Date.now() - back > 1000, 'too few frames after the return to tell');
    assert.equal(s.labels['RaceManagers/Canvas/Pause/Safe/Card/Text'], 'Tap to resume');
    assert.equal(s.race.finished, false);
    // Game time ran while shown before the tab hid, and not a moment after.
    const shownBefore = (hiddenAt - opened) / 1000;
    assert.ok(s.time > 0.5, `game time ${s.time} s: the race never ran`);
    assert.ok(s.time <= shownBefore, `game time ${s.time} s, but the tab was shown only ${shownBefore} s before it hid`);
    console.log(`hidden tab: game time ${s.time.toFixed(2)} s of ${shownBefore.toFixed(2)} s shown before hiding; ` +
                `${((Date.now() - back) / 1000).toFixed(1)} s of paused frames after the return`);
  } finally {
    await browser.close();
  }
});
