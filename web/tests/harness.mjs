// What the browser tests stand on: the built site served as a static host would serve it
// (scripts/serve-web), Debian's chromium driven headless through playwright-core (never a
// browser of playwright's own), the page's handle (window.dovo), real touches through the
// DevTools protocol, and the pixels of a screenshot.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../..");
export const site = process.env.DOVO_WEB_SITE || path.join(root, "build/web");

/// The chromium to drive: DOVO_CHROMIUM, else the first chromium on PATH.
export function findChromium() {
  if (process.env.DOVO_CHROMIUM) return process.env.DOVO_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium on PATH (scripts/bootstrap-web installs Debian's); or set DOVO_CHROMIUM");
}

/// Serves `dir` on a free loopback port with scripts/serve-web; resolves to {url, stop}.
export function serveSite(dir = site) {
  return new Promise((resolve, reject) => {
    const server = spawn(path.join(root, "scripts/serve-web"), [dir, "127.0.0.1", "0"],
                         {stdio: ["ignore", "pipe", "inherit"]});
    let said = "";
    server.stdout.on("data", (chunk) => {
      said += chunk;
      const match = said.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (match) resolve({url: match[0], stop: () => server.kill()});
    });
    server.on("exit", (code) => reject(new Error("serve-web ended (" + code + ") before it served")));
  });
}

/// Debian's chromium, headless, with WebGL 2 in software (SwiftShader); a fresh profile each
/// time; `args` adds switches. `onDisplay`: a window on $DISPLAY instead, WebGL 2 drawn by that
/// display's own GL driver (through ANGLE), as the desktop game's window draws.
export async function launchBrowser({args = [], onDisplay = false} = {}) {
  const profile = await mkdtemp(path.join(tmpdir(), "dovo-chromium-"));
  const gl = onDisplay ? ["--use-gl=angle", "--use-angle=gl", "--ignore-gpu-blocklist"]
                       : ["--headless", "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: !onDisplay,
    viewport: {width: 844, height: 390},
    hasTouch: true,
    args: ["--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", ...gl, ...args],
  });
  return {
    context,
    async close() {
      await context.close();
      await rm(profile, {recursive: true, force: true});
    },
  };
}

/// Opens `url` in a new page of `context`; resolves once the game runs (its first frame is up)
/// or the page has said why not. The page's own lines are kept in page.lines.
export async function openGame(context, url, {viewport} = {}) {
  const page = await context.newPage();
  if (viewport) await page.setViewportSize(viewport);
  page.lines = [];
  page.on("console", (m) => page.lines.push(m.text()));
  page.on("pageerror", (e) => page.lines.push("pageerror: " + e.message));
  await page.goto(url);
  await waitForGame(page);
  return page;
}

/// Waits until the page's game has shown its first frame, or stands still otherwise.
export async function waitForGame(page, timeout = 60000) {
  await page.waitForFunction(() => window.dovo && (window.dovo.status !== "loading" &&
      (window.dovo.status !== "running" || window.dovo.log.some((l) => l.includes("first frame shown")) ||
       window.dovo.scriptResult)), null, {timeout});
}

/// Runs a script of the scripted-play commands on the page's live game: {status, out, err}.
export function run(page, script) {
  return page.evaluate((text) => window.dovo.run(text), script);
}

/// The value of one query (`print QUERY` prints `QUERY = VALUE`) on the live game.
export async function query(page, what) {
  const answer = await run(page, "print " + what);
  const line = answer.out.trim().split("\n")[0];
  const prefix = what + " = ";
  if (answer.status !== 0 || !line.startsWith(prefix)) throw new Error("print " + what + ": " + answer.err + line);
  return line.slice(prefix.length);
}

/// The rectangle `print rect WHAT` gives (x, y, w, h in canvas pixels, top-left origin), in
/// CSS pixels of the page; null when it is not shown.
export async function rectOf(page, what) {
  const value = await query(page, "rect " + what);
  if (value === "none") return null;
  const [x, y, w, h] = value.split(",").map(Number);
  const scale = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    return canvas.getBoundingClientRect().width / canvas.width;
  });
  return {x: x * scale, y: y * scale, w: w * scale, h: h * scale};
}

/// A finger down and up at (x, y) CSS pixels, as a phone's touch screen delivers it.
export async function tap(page, x, y) {
  const cdp = await page.context().newCDPSession(page);
  const point = [{x, y, id: 1, radiusX: 4, radiusY: 4, force: 1}];
  await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: point});
  await page.waitForTimeout(80);
  await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  await cdp.detach();
}

/// Several fingers held at once: [{x, y}], then let go of all of them; `hold` ms between.
export async function touchMany(page, points, hold, during) {
  const cdp = await page.context().newCDPSession(page);
  const touchPoints = points.map((p, i) => ({x: p.x, y: p.y, id: i + 1, radiusX: 4, radiusY: 4, force: 1}));
  await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints});
  await page.waitForTimeout(hold);
  const seen = during ? await during() : undefined;
  await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  await cdp.detach();
  return seen;
}

/// Waits until `print WHAT` gives `value` on the live game (polling real time).
export async function waitForValue(page, what, value, timeout = 20000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await query(page, what);
    if (last === value) return;
    await page.waitForTimeout(100);
  }
  throw new Error(`print ${what}: ${last}, waited for ${value}`);
}

/// The pixels of a PNG (as page.screenshot gives it): {width, height, rgba}.
export function decodePng(buffer) {
  let at = 8;
  let width = 0, height = 0, colorType = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("ascii", at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8) throw new Error("a PNG of " + body[8] + " bits a channel");
      colorType = body[9];
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const channels = {2: 3, 6: 4}[colorType];
  if (!channels) throw new Error("a PNG of colour type " + colorType);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rgba = Buffer.alloc(width * height * 4);
  const line = Buffer.alloc(stride), previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[i] = (row[i] + predictor) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) rgba[(y * width + x) * 4 + k] = line[x * channels + k];
      rgba[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    line.copy(previous);
  }
  return {width, height, rgba};
}

/// How many distinct colours (to 4 bits a channel) the picture holds, and the share of it that
/// is not black.
export function colourSummary({width, height, rgba}) {
  const colours = new Set();
  let lit = 0;
  for (let i = 0; i < width * height; ++i) {
    const r = rgba[i * 4], g = rgba[i * 4 + 1], b = rgba[i * 4 + 2];
    colours.add(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
    if (r + g + b > 30) ++lit;
  }
  return {colours: colours.size, lit: lit / (width * height)};
}
