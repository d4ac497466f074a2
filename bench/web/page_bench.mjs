// The browser build's figures (make bench): page load to the first menu frame on loopback, the
// transfer size gzipped, the frame time in headless chromium beside the desktop window on the
// same machine at the same size and quality, and the page's peak memory.
//
//   node bench/web/page_bench.mjs SITE_DIR DESKTOP_GAME [--runs N]
//
// Both draw in software and uncapped: the page with chromium's frame-rate limit and vsync off,
// headless in SwiftShader and again in a window on the display's driver (Mesa's llvmpipe under
// Xvfb, as the window), the window with --fps-cap 0. Runs under scripts/with-display.
import { execFileSync, spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import zlib from "node:zlib";

import * as h from "../../web/tests/harness.mjs";

const [site, game] = process.argv.slice(2);
const runsAt = process.argv.indexOf("--runs");
const runs = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 5;
if (!site || !game) throw new Error("usage: page_bench.mjs SITE_DIR DESKTOP_GAME [--runs N]");
const SIZE = {width: 1280, height: 720};
const SECONDS = 8;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// What a first visit transfers, compressed as a static host with gzip sends it.
function transferSize() {
  const sw = readFileSync(path.join(site, "sw.js"), "utf8");
  const files = JSON.parse(sw.match(/const FILES = (\[.*\]);/)[1]).filter((f) => f !== "./");
  files.push("sw.js");
  let raw = 0, gzipped = 0;
  for (const file of files) {
    const bytes = readFileSync(path.join(site, file));
    raw += bytes.length;
    gzipped += zlib.gzipSync(bytes, {level: 9}).length;
  }
  return {raw, gzipped};
}

// Chromium draws as fast as it can: no frame-rate limit, no vsync; headless in SwiftShader, or
// in a window through the display's driver (llvmpipe under Xvfb, the desktop window's).
const uncappedBrowser = (onDisplay) =>
  h.launchBrowser({onDisplay, args: ["--disable-frame-rate-limit", "--disable-gpu-vsync"]});

// Milliseconds a frame on the title and in level 1, counted by requestAnimationFrame.
async function frameTimes(page) {
  const times = {};
  for (const [where, setup] of [["title", ""], ["level", "pref CurrentMode 1\npref SelectedLevel 1\nload DovovOzuzuGameplay\n"]]) {
    if (setup) await h.run(page, setup);
    await page.waitForTimeout(2000);
    const frames = await page.evaluate((seconds) => new Promise((resolve) => {
      let count = 0;
      const end = performance.now() + seconds * 1000;
      const tick = () => (performance.now() < end ? (++count, requestAnimationFrame(tick)) : resolve(count));
      requestAnimationFrame(tick);
    }), SECONDS);
    times[where] = (SECONDS * 1000) / frames;
  }
  return times;
}

async function pageFigures(server) {
  const loads = [];
  for (let i = 0; i < runs; ++i) {
    const browser = await h.launchBrowser();
    const page = await browser.context.newPage();
    await page.setViewportSize(SIZE);
    await page.goto(server.url + "?no-worker");
    await h.waitForGame(page);
    loads.push(await page.evaluate(() => window.dovo.firstFrameAt));
    await browser.close();
  }
  const figures = {};
  for (const onDisplay of [false, true]) {
    const browser = await uncappedBrowser(onDisplay);
    try {
      const page = await h.openGame(browser.context, server.url + "?no-worker", {viewport: SIZE});
      figures[onDisplay ? "display" : "swiftshader"] = await frameTimes(page);
      if (onDisplay) continue;
      figures.memory = await page.evaluate(() => ({
        wasm: window.Module.HEAPU8.length,
        js: performance.memory ? performance.memory.usedJSHeapSize : 0,
      }));
      figures.renderer = rendererPeakKb();
    } finally {
      await browser.close();
    }
  }
  return {load: median(loads), loads, ...figures};
}

// The peak resident memory of the page's renderer process (VmHWM), from /proc.
function rendererPeakKb() {
  const list = execFileSync("ps", ["-eo", "pid=,args="], {encoding: "utf8"});
  let peak = 0;
  for (const line of list.split("\n")) {
    if (!line.includes("--type=renderer") || !line.includes("dovo-chromium-")) continue;
    const pid = line.trim().split(/\s+/)[0];
    try {
      const status = readFileSync(`/proc/${pid}/status`, "utf8");
      peak = Math.max(peak, Number(status.match(/VmHWM:\s+(\d+)/)[1]));
    } catch {}
  }
  return peak;
}

// The desktop window at the same size, uncapped: milliseconds a frame after its first frame.
function desktopFrame(args, frames = 600) {
  return new Promise((resolve, reject) => {
    const child = spawn(path.join(h.root, "scripts/with-display"),
                        [game, "--window", `${SIZE.width}x${SIZE.height}`, "--fps-cap", "0",
                         "--frames", String(frames), ...args],
                        {env: {...process.env, SDL_AUDIODRIVER: "dummy"}, stdio: ["ignore", "ignore", "pipe"]});
    let first = 0, said = "";
    child.stderr.on("data", (chunk) => {
      said += chunk;
      if (!first && said.includes("first frame shown")) first = performance.now();
    });
    child.on("exit", (code) => code === 0 && first ? resolve((performance.now() - first) / (frames - 1))
                                                    : reject(new Error("the window run ended " + code)));
  });
}

const server = await h.serveSite(site);
try {
  const size = transferSize();
  const page = await pageFigures(server);
  const levelDir = await mkdtemp(path.join(tmpdir(), "dovo-bench-"));
  await new Promise((resolve, reject) => {
    const seed = spawn(game, ["--headless", "--quiet", "--data-dir", levelDir, "--script", "-"],
                       {stdio: ["pipe", "ignore", "inherit"]});
    seed.stdin.end("pref CurrentMode 1\npref SelectedLevel 1\nquit\n");
    seed.on("exit", (code) => (code === 0 ? resolve() : reject(new Error("seeding ended " + code))));
  });
  const desktop = {
    title: await desktopFrame([]),
    level: await desktopFrame(["--scene", "DovovOzuzuGameplay", "--data-dir", levelDir]),
  };
  const mb = (bytes) => (bytes / 1e6).toFixed(2) + " MB";
  console.log(`page load to the first menu frame (loopback, median of ${runs}): ${page.load.toFixed(0)} ms` +
              `  [${page.loads.map((l) => l.toFixed(0)).join(", ")}]`);
  console.log(`transfer size: ${mb(size.raw)}, gzipped ${mb(size.gzipped)}`);
  for (const [gl, name] of [["swiftshader", "headless, SwiftShader"], ["display", "in a window, the display's GL"]])
    for (const where of ["title", "level"])
      console.log(`frame at ${SIZE.width}x${SIZE.height}, ${where}: page (${name}) ${page[gl][where].toFixed(2)} ms, ` +
                  `desktop window ${desktop[where].toFixed(2)} ms (${(page[gl][where] / desktop[where]).toFixed(2)}x)`);
  console.log(`memory: WebAssembly heap ${mb(page.memory.wasm)}, JavaScript heap ${mb(page.memory.js)}, ` +
              `renderer process peak ${mb(page.renderer * 1024)}`);
  await rm(levelDir, {recursive: true, force: true});
} finally {
  server.stop();
}
