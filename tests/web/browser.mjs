// Shared by the browser tests: serves build/web/site on 127.0.0.1 and opens it in headless Chromium
// as a 540x960 phone with touch.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const SITE = process.env.BOOMRUSH_SITE || path.resolve(here, '../../build/web/site');
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.json': 'application/json' };

export function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(SITE, name === '/' ? 'index.html' : name);
    if (!file.startsWith(SITE) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

/// Chromium from PATH (Debian's), or CHROMIUM.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

/// A profile folder, kept across launches when the same folder is given again.
export function newProfile() { return fs.mkdtempSync(path.join(os.tmpdir(), 'boomrush-web-')); }

export async function launch(profile) {
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  // Chromium refuses to start as root with its sandbox; users' runs keep it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir: profile,
                            protocolTimeout: 600000 });
}

/// Opens the site with a command line; collects console lines and page errors. The page counts the
/// animation frames it ran (the game's loop passes) in window.framesRun.
export async function open(browser, server, commandLine) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.framesRun = 0;
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (cb) => raf((t) => { cb(t); window.framesRun++; });
  });
  await page.setViewport({ width: 540, height: 960, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  const log = { lines: [], errors: [] };
  page.on('console', (m) => {
    log.lines.push(m.text());
    if (m.type() === 'error') log.errors.push(m.text());
  });
  page.on('pageerror', (e) => log.errors.push(String(e)));
  const { port } = server.address();
  const url = `http://127.0.0.1:${port}/?args=${encodeURIComponent(commandLine)}`;
  await page.goto(url, { waitUntil: 'load' });
  return { page, log, cdp: await page.createCDPSession() };
}

/// A drag and release with one finger, through the DevTools protocol's touch events.
export async function drag(cdp, x, y, dx) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 0 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x + dx, y, id: 0 }] });
  await new Promise((r) => setTimeout(r, 50));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

/// The --summary line, once the game printed it.
export function summaryOf(log) {
  const line = log.lines.find((l) => l.startsWith('{') && l.includes('"frames"'));
  return line ? JSON.parse(line) : null;
}
