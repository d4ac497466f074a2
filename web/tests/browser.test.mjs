// The browser build in a real browser: Debian's chromium, headless, against the built site on a
// local static server. `make test` runs it (node --test) after building the site.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { appendFile, cp, mkdtemp, readdir, rm, utimes } from "node:fs/promises";
import { tmpdir } from "node:os";
import http from "node:http";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import * as h from "./harness.mjs";

const PHONE = {width: 844, height: 390};
// The page without its service worker, where a test is not about going offline: a worker
// would answer from the cache of an earlier test's visit.
const noWorker = "?no-worker";

let server;
let browser;
before(async () => {
  server = await h.serveSite();
  browser = await h.launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

// A fresh profile per test that needs one: its own IndexedDB, lock and service worker.
async function freshBrowser(t) {
  const own = await h.launchBrowser();
  t.after(() => own.close());
  return own.context;
}

async function titleShown(page) {
  await h.waitForValue(page, "DovovOzuzuMainManager.mainPanel", "active");
}

describe("the title", () => {
  for (const viewport of [PHONE, {width: 1280, height: 720}]) {
    test(`draws at ${viewport.width}x${viewport.height}, the canvas at the page's size`, async () => {
      const page = await h.openGame(browser.context, server.url + noWorker, {viewport});
      try {
        await titleShown(page);
        const canvas = await page.evaluate(() => {
          const c = document.getElementById("canvas");
          return {width: c.width, height: c.height};
        });
        assert.deepEqual(canvas, viewport);
        // A title is many colours over the whole canvas, not a blank or a single fill.
        const picture = h.colourSummary(h.decodePng(await page.screenshot()));
        assert.ok(picture.colours > 40, `only ${picture.colours} colours`);
        assert.ok(picture.lit > 0.9, `only ${Math.round(picture.lit * 100)}% of the canvas lit`);
        assert.deepEqual(page.lines.filter((l) => l.startsWith("pageerror")), []);
      } finally {
        await page.close();
      }
    });
  }
});

describe("the canvas", () => {
  test("follows the page's size and the device's pixel ratio, capped at 2", async () => {
    const page = await h.openGame(browser.context, server.url + noWorker, {viewport: PHONE});
    try {
      await titleShown(page);
      const cdp = await page.context().newCDPSession(page);
      const canvasAt = async (width, height, deviceScaleFactor) => {
        await cdp.send("Emulation.setDeviceMetricsOverride", {width, height, deviceScaleFactor, mobile: false});
        await page.waitForFunction(([w, h]) => {
          const c = document.getElementById("canvas");
          return c.width === w && c.height === h;
        }, [Math.round(width * Math.min(deviceScaleFactor, 2)), Math.round(height * Math.min(deviceScaleFactor, 2))],
        {timeout: 5000}).catch(() => {});
        return page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
      };
      assert.deepEqual(await canvasAt(844, 390, 3), [1688, 780]);
      assert.deepEqual(await canvasAt(1280, 720, 1), [1280, 720]);
      assert.deepEqual(await canvasAt(600, 400, 1.5), [900, 600]);
      // The game lays its screen out for the canvas it draws on.
      assert.equal(await h.query(page, "rect DovovOzuzuMainManager.mainPanel"), "0,0,900,600");
    } finally {
      await page.close();
    }
  });
});

describe("full screen", () => {
  test("the button puts the game on the whole screen and steps aside until it ends", async () => {
    const page = await h.openGame(browser.context, server.url + noWorker, {viewport: PHONE});
    try {
      await page.click("#fullscreen");
      await page.waitForFunction(() => document.fullscreenElement !== null);
      assert.equal(await page.evaluate(() => document.fullscreenElement.id), "stage");
      // (The button steps aside on the page's fullscreenchange, which may come a frame later.)
      await page.waitForSelector("#fullscreen", {state: "hidden", timeout: 5000});
      await page.evaluate(() => document.exitFullscreen());
      await page.waitForFunction(() => !document.getElementById("fullscreen").hidden);
      assert.deepEqual(page.lines.filter((l) => l.startsWith("pageerror")), []);
    } finally {
      await page.close();
    }
  });

  test("the button lies clear of the game's buttons and banners on the title and in the showroom", async (t) => {
    const page = await h.openGame(browser.context, server.url + noWorker, {viewport: PHONE});
    t.after(() => page.close());
    await titleShown(page);
    const button = await page.evaluate(() => {
      const r = document.getElementById("fullscreen").getBoundingClientRect();
      return {x: r.x, y: r.y, w: r.width, h: r.height};
    });
    const apart = (a, b) => a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
    const clearOfAll = async () => {
      const shown = ["banner 0", "banner 1"];
      const buttons = Number(await h.query(page, "present Button"));
      for (let i = 0; i < buttons; ++i) shown.push(`Button[${i}].targetGraphic`);
      let seen = 0;
      for (const what of shown) {
        const r = await h.rectOf(page, what).catch(() => null);  // a button drawn by no graphic
        if (!r) continue;
        ++seen;
        assert.ok(apart(button, r), `the button ${JSON.stringify(button)} covers ${what} ${JSON.stringify(r)}`);
      }
      return seen;
    };
    assert.ok(await clearOfAll() > 4);
    await h.tap(page, 135, 171);  // PLAY
    await h.waitForValue(page, "DovovOzuzuMainManager.vehicleSelectionPanel", "active");
    assert.ok(await clearOfAll() > 4);
  });
});

describe("the page hidden", () => {
  test("holds the game as a window that loses focus does, and it goes on when shown", async () => {
    const page = await h.openGame(browser.context, server.url + noWorker);
    try {
      await titleShown(page);
      // What a browser does when the tab goes to the background, short of stopping its frames.
      const show = (hidden) => page.evaluate((hide) => {
        Object.defineProperty(document, "hidden", {configurable: true, get: () => hide});
        Object.defineProperty(document, "visibilityState", {configurable: true, get: () => (hide ? "hidden" : "visible")});
        document.dispatchEvent(new Event("visibilitychange"));
      }, hidden);
      const realtime = async () => Number(await h.query(page, "realtime"));
      await show(true);
      await page.waitForTimeout(200);
      const hidden = await realtime();
      await page.waitForTimeout(1000);
      assert.equal(await realtime(), hidden, "the game ran while the page was hidden");
      assert.equal(await h.query(page, "audio-paused"), "false");  // the game's own pause is untouched
      await show(false);
      await page.waitForTimeout(500);
      const shown = await realtime();
      assert.ok(shown > hidden && shown < hidden + 0.9, `the time away counted: ${hidden} -> ${shown}`);
    } finally {
      await page.close();
    }
  });
});

describe("without WebGL 2", () => {
  test("the page says why the game cannot start", async () => {
    const bare = await h.launchBrowser({args: ["--disable-webgl"]});
    try {
      const page = await h.openGame(bare.context, server.url + noWorker);
      assert.equal(await page.evaluate(() => window.dovo.status), "failed");
      assert.match(await page.textContent("#notice"), /The game could not start: .*OpenGL ES 3\.0/);
    } finally {
      await bare.close();
    }
  });
});

describe("touch", () => {
  test("taps walk from PLAY to level 1, and two fingers drive and steer at once", async (t) => {
    const context = await freshBrowser(t);
    const page = await h.openGame(context, server.url + noWorker, {viewport: PHONE});
    const tapRect = async (what) => {
      const r = await h.rectOf(page, what);
      assert.ok(r, what + " is not on screen");
      await h.tap(page, r.x + r.w / 2, r.y + r.h / 2);
    };
    await titleShown(page);
    // Where the title, the mode and the level grid lay their buttons at a phone's size.
    await h.tap(page, 135, 171);  // PLAY
    await h.waitForValue(page, "DovovOzuzuMainManager.vehicleSelectionPanel", "active");
    await tapRect("VehicleSelection.NextButton");
    await h.waitForValue(page, "DovovOzuzuMainManager.modeSelectionPanel", "active");
    await h.tap(page, 308, 180);  // LEVELS
    await h.tap(page, 421, 299);  // PLAY
    await h.waitForValue(page, "DovovOzuzuMainManager.levelSelectionPanel", "active");
    await h.tap(page, 248, 120);  // level 1
    await h.tap(page, 421, 301);  // PLAY
    await h.waitForValue(page, "ads", "interstitial=shown rewarded=held rewardedinterstitial=held banners=[0:shown,1:shown]", 30000);
    await h.tap(page, 808, 36);   // the test ad's close button
    await h.waitForValue(page, "scene", "DovovOzuzuGameplay", 30000);
    assert.equal(await h.query(page, "pref SelectedLevel"), "1");
    await h.tap(page, 400, 200);  // skips the level's opening
    await h.waitForValue(page, "DovovOzuzuGameManager.OkButton", "active");
    await tapRect("DovovOzuzuGameManager.OkButton");
    await h.waitForValue(page, "DovovOzuzuGameManager.playPanel", "active");

    const heading = (v) => Number(v.match(/heading=(-?[\d.]+)/)[1]);
    const position = (v) => v.match(/\(([^)]*)\)/)[1].split(",").map(Number);
    const before = await h.query(page, "vehicle");
    // GAS and the right arrow, held together.
    const during = await h.touchMany(page, [{x: 779, y: 302}, {x: 165, y: 313}], 2500,
                                     () => h.query(page, "vehicle"));
    const [x0, , z0] = position(before), [x1, , z1] = position(during);
    assert.ok(Math.hypot(x1 - x0, z1 - z0) > 3, `the truck moved from ${before} to ${during}`);
    assert.notEqual(heading(during), heading(before), "the truck turned: " + during);
  });
});

describe("progress", () => {
  test("the autopilot wins level 1 in a scripted run; the coins and the unlock are there after a reload", async (t) => {
    const context = await freshBrowser(t);
    const script = [
      "pref CurrentMode 1", "pref SelectedLevel 1", "wait 2", "load DovovOzuzuGameplay",
      "autopilot on", "wait-until 600 pref Level1IsCompleted == 1", "autopilot off",
      "print pref Coins", "print pref Level2IsLock", "quit", ""].join("\n");
    const page = await context.newPage();
    page.lines = [];
    await page.route("**/tests/level1.script", (route) => route.fulfill({body: script, contentType: "text/plain"}));
    await page.goto(server.url + noWorker + "&script=tests/level1.script");
    await h.waitForGame(page);
    const result = await page.evaluate(() => window.dovo.scriptResult);
    assert.equal(result.status, 0, result.err);
    assert.equal(result.out, "pref Coins = 300\npref Level2IsLock = 1");

    await page.goto(server.url + noWorker);
    await h.waitForGame(page);
    assert.equal(await h.query(page, "pref Coins"), "300");
    assert.equal(await h.query(page, "pref Level2IsLock"), "1");
    assert.equal(await h.query(page, "pref Level1IsCompleted"), "1");
  });

  test("a script from another site is refused and writes nothing", async (t) => {
    const context = await freshBrowser(t);
    const script = "data:text/plain," + encodeURIComponent("pref Coins 5\nquit\n");
    const page = await h.openGame(context, server.url + noWorker + "&script=" + encodeURIComponent(script));
    assert.equal(await page.evaluate(() => window.dovo.status), "failed");
    assert.match(await page.textContent("#notice"), /a script is taken only from this site/);
    await page.goto(server.url + noWorker);
    await h.waitForGame(page);
    assert.notEqual(await h.query(page, "pref Coins"), "5");
  });

  test("a second tab is turned away and stays out of the store", async (t) => {
    const context = await freshBrowser(t);
    const first = await h.openGame(context, server.url + noWorker);
    const second = await h.openGame(context, server.url + noWorker);
    assert.equal(await second.evaluate(() => window.dovo.status), "elsewhere");
    assert.match(await second.textContent("#notice"), /already open in another tab/);
    assert.equal(await second.evaluate(() => typeof window.Module.FS), "undefined", "the game was loaded");
    assert.equal(await first.evaluate(() => window.dovo.status), "running");
    // Once the first tab is gone, the next one plays.
    await first.close();
    const third = await h.openGame(context, server.url + noWorker);
    assert.equal(await third.evaluate(() => window.dovo.status), "running");
  });
});

describe("tilt", () => {
  test("the tilt scheme steers with the device's orientation", async (t) => {
    const context = await freshBrowser(t);
    const page = await h.openGame(context, server.url + noWorker, {viewport: PHONE});
    const setup = await h.run(page, ["pref Control 1", "pref CurrentMode 2", "pref SelectedVehicle 0",
                                     "load DovovOzuzuGameplay", "print control-scheme", ""].join("\n"));
    assert.equal(setup.out.trim(), "control-scheme = 1", setup.err);
    const cdp = await context.newCDPSession(page);
    const start = (await h.query(page, "vehicle")).match(/\(([^)]*)\)/)[1].split(",").join(" ");
    // A roll of `degrees` to the right of the screen as it stands (portrait or landscape).
    const angle = await page.evaluate(() => screen.orientation.angle);
    const roll = (degrees) => angle === 0 ? {beta: 0, gamma: degrees}
                            : {beta: angle === 90 ? degrees : -degrees, gamma: 0};
    const headingAfter = async (degrees) => {
      await cdp.send("DeviceOrientation.setDeviceOrientationOverride", {alpha: 0, ...roll(degrees)});
      await h.run(page, `place ${start} 0\n`);
      await page.keyboard.down("ArrowUp");
      await page.waitForTimeout(2000);
      await page.keyboard.up("ArrowUp");
      return Number((await h.query(page, "vehicle")).match(/heading=(-?[\d.]+)/)[1]);
    };
    const level = await headingAfter(0);
    const right = await headingAfter(30);
    const left = await headingAfter(-30);
    // Heading in degrees about the vertical; the two tilts turn the truck opposite ways.
    const turn = (a) => ((a - level + 540) % 360) - 180;
    assert.ok(Math.abs(turn(right)) > 10 && Math.abs(turn(left)) > 10, `level ${level}, right ${right}, left ${left}`);
    assert.ok(Math.sign(turn(right)) === -Math.sign(turn(left)), `level ${level}, right ${right}, left ${left}`);
  });
});

describe("offline", () => {
  test("after the first visit the game starts with the network off", async (t) => {
    const context = await freshBrowser(t);
    const page = await h.openGame(context, server.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {polling: 100});
    await context.setOffline(true);
    await page.reload();
    await h.waitForGame(page);
    assert.equal(await page.evaluate(() => window.dovo.status), "running");
    await titleShown(page);
    const picture = h.colourSummary(h.decodePng(await page.screenshot()));
    assert.ok(picture.colours > 40, `only ${picture.colours} colours`);
  });
});

describe("a new build", () => {
  test("replaces the offline copy of the one before", async (t) => {
    // A site of its own, to build anew under the page.
    const copy = await mkdtemp(path.join(tmpdir(), "dovo-site-"));
    t.after(() => rm(copy, {recursive: true, force: true}));
    await cp(h.site, copy, {recursive: true});
    // Built an hour ago: a host tells the browser a file changed by its time, to the second.
    const hourAgo = new Date(Date.now() - 3600 * 1000);
    for (const name of await readdir(copy, {recursive: true}))
      await utimes(path.join(copy, name), hourAgo, hourAgo);
    const own = await h.serveSite(copy);
    t.after(() => own.stop());
    const context = await freshBrowser(t);
    const page = await h.openGame(context, own.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {polling: 100});
    const first = await page.evaluate(() => caches.keys());
    assert.equal(first.length, 1);
    // A browser looks for a newer worker on a visit when it sees fit (chromium holds the first
    // look back for a minute); as its developer tools' "update on reload" does, this one looks
    // at every visit.
    const cdp = await context.newCDPSession(page);
    await cdp.send("ServiceWorker.enable");
    await cdp.send("ServiceWorker.setForceUpdateOnPageLoad", {forceUpdateOnPageLoad: true});

    await appendFile(path.join(copy, "page.js"), "\n// the next build\n");
    execFileSync("python3", [path.join(h.root, "web/stamp_worker.py"), path.join(h.root, "web/sw.js"), copy]);
    await page.reload();
    // The page finds the worker changed, which fetches the new build and drops the old cache.
    let names = first;
    for (const end = Date.now() + 20000; Date.now() < end && (names.length !== 1 || names[0] === first[0]);)
      names = await page.evaluate(() => new Promise((r) => setTimeout(r, 200)).then(() => caches.keys()));
    assert.equal(names.length, 1);
    assert.notEqual(names[0], first[0]);
    await context.setOffline(true);
    await page.reload();
    await h.waitForGame(page);
    assert.match(await page.evaluate(() => fetch("page.js").then((r) => r.text())), /the next build/);
  });
});

describe("downloads", () => {
  // A catalogue host on loopback: the catalogue names its pictures on the same host.
  function catalogueHost({cors, oversize}) {
    const fixtures = path.join(h.root, "tests/fixtures/crosspromo");
    const photo = readFileSync(path.join(fixtures, "photo.jpg"));
    const requests = [];
    const listener = http.createServer((request, response) => {
      requests.push(request.url);
      const headers = cors ? {"Access-Control-Allow-Origin": "*"} : {};
      if (request.url === "/cp/xmls/googlecpads.xml") {
        const base = `http://127.0.0.1:${listener.address().port}`;
        let xml = readFileSync(path.join(fixtures, "full.xml"), "utf8").replaceAll("{base}", base);
        if (oversize) xml += "<!--" + "x".repeat(600 * 1024) + "-->";
        response.writeHead(200, {...headers, "Content-Type": "application/xml"});
        response.end(xml);
      } else if (request.url.startsWith("/img/")) {
        response.writeHead(200, {...headers, "Content-Type": "image/jpeg"});
        response.end(photo);
      } else {
        response.writeHead(404, headers);
        response.end();
      }
    });
    return new Promise((resolve) => listener.listen(0, "127.0.0.1", () => resolve({
      url: `http://127.0.0.1:${listener.address().port}`, requests, close: () => listener.close()})));
  }

  const cases = [
    {name: "with CORS headers the catalogue arrives and its pictures are fetched", cors: true,
     pictures: true, line: null},
    {name: "without them the page may not read it, and says so", cors: false, pictures: false,
     line: /net: \[http:\/\/127\.0\.0\.1:\d+\/cp\/xmls\/googlecpads\.xml\] no answer that the page may read/},
    {name: "a catalogue over its cap is cut off", cors: true, oversize: true, pictures: false,
     line: /net: \[http:\/\/127\.0\.0\.1:\d+\/cp\/xmls\/googlecpads\.xml\] body over the limit of 524288 bytes/},
  ];
  for (const c of cases) {
    test(c.name, async (t) => {
      const host = await catalogueHost(c);
      t.after(() => host.close());
      const page = await h.openGame(browser.context, server.url + noWorker + "&catalogue-host=" + host.url);
      t.after(() => page.close());
      await titleShown(page);
      const settled = Date.now() + 15000;
      while (Date.now() < settled) {
        const fetched = host.requests.some((r) => r.startsWith("/img/"));
        if (c.pictures ? fetched : page.lines.some((l) => c.line.test(l))) break;
        await page.waitForTimeout(200);
      }
      assert.equal(host.requests[0], "/cp/xmls/googlecpads.xml");
      assert.equal(host.requests.some((r) => r.startsWith("/img/")), c.pictures, host.requests.join(" "));
      const net = page.lines.filter((l) => l.includes("net: [http://127.0.0.1"));
      if (c.line) assert.ok(net.some((l) => c.line.test(l)), net.join("\n"));
      else assert.deepEqual(net, []);
    });
  }
});
