// The page around the browser build: it holds the progress store's lock (one tab at a time),
// brings IndexedDB's copy of the data directory in before the game starts and carries every
// flush back, starts the game (in its window, or headless on a script), and gives it what a
// page has to ask for: the device's orientation, sound after the first tap, full screen.
//
// The address says how to start (every value optional):
//   ?script=URL            run that script (of this site) headless, as `--headless --script`
//                          does, and keep its output in dovo.scriptResult ({status, out, err})
//   ?catalogue-host=URL    (a page served from this machine only)
//   ?seed=N    ?ads=fill|nofill    ?scene=NAME    ?verbose    ?quiet
//   ?window=WxH            headless: the screen a script lays out for
// and window.dovo is the page's handle for tests and tools (see the end of this file).
"use strict";

(function () {
  const DATA_DIR = "/data";
  const LOCK_NAME = "dovovozuzu-progress";
  const params = new URLSearchParams(location.search);
  const notice = document.getElementById("notice");
  const canvas = document.getElementById("canvas");
  const fullscreenButton = document.getElementById("fullscreen");

  const dovo = {
    log: [],            // every line the game wrote, in order
    out: [],            // its standard output
    status: "loading",  // loading, running, ended, elsewhere, failed
    exitCode: null,
    scriptResult: null,
    firstFrameAt: null,  // milliseconds from the page's start to the game's first frame
  };
  window.dovo = dovo;

  function say(text) {
    notice.textContent = text;
    notice.hidden = !text;
  }

  // ----- the data directory in IndexedDB ------------------------------------------------------
  // A flush is in IndexedDB once the sync that followed it has finished; syncs run one at a
  // time, and a flush during one asks for one more after it.
  let syncing = null;
  let syncAgain = false;
  let syncError = null;
  function persist() {
    if (syncing) {
      syncAgain = true;
      return syncing;
    }
    syncing = new Promise((resolve) => {
      Module.FS.syncfs(false, (error) => {
        if (error) {
          syncError = error;
          console.error("store: IndexedDB did not take the flush:", error);
        }
        resolve();
      });
    }).then(() => {
      syncing = null;
      if (syncAgain) {
        syncAgain = false;
        return persist();
      }
    });
    return syncing;
  }
  dovo.persisted = () => (syncing || Promise.resolve()).then(() => {
    if (syncError) throw syncError;
  });

  // ----- what the game is started with -----------------------------------------------------------
  // An address is a link anyone can send: it may not point the game at another catalogue (what
  // the promotion shows and opens) except on a page served from this machine, for development.
  const local = ["127.0.0.1", "localhost", "[::1]"].includes(location.hostname);
  const passed = ["seed", "ads", "scene", "window"].concat(local ? ["catalogue-host"] : []);
  if (!local && params.has("catalogue-host"))
    console.warn("catalogue-host: taken only on a page served from this machine; left out");
  function gameArguments(script) {
    const args = ["--assets", "/assets", "--data-dir", DATA_DIR];
    for (const name of passed) if (params.has(name)) args.push("--" + name + "=" + params.get(name));
    for (const flag of ["verbose", "quiet"]) if (params.has(flag)) args.push("--" + flag);
    if (script !== undefined) args.push("--headless", "--script", "/tmp/page.script");
    return args;
  }

  // ----- the module ------------------------------------------------------------------------------
  const Module = {
    canvas: canvas,
    noInitialRun: true,
    print: (line) => {
      dovo.out.push(line);
      console.log(line);
    },
    printErr: (line) => {
      if (dovo.firstFrameAt === null && line.includes("first frame shown")) dovo.firstFrameAt = performance.now();
      dovo.log.push(line);
      console.warn(line);
    },
    preRun: [() => {
      Module.FS.mkdir(DATA_DIR);
      Module.FS.mount(Module.FS.filesystems.IDBFS, {}, DATA_DIR);
      Module.addRunDependency("idbfs");
      Module.FS.syncfs(true, (error) => {
        if (error) console.error("store: cannot read the data directory from IndexedDB:", error);
        Module.removeRunDependency("idbfs");
      });
    }],
    dovoPersist: persist,
    onGameEnded: (status) => {
      dovo.status = "ended";
      dovo.exitCode = status;
      persist().then(() => say("The game has ended. Reload the page to play again."));
    },
    onAbort: (what) => {
      dovo.status = "failed";
      say("The game stopped: " + what);
    },
  };
  window.Module = Module;

  async function start() {
    let script;
    if (params.has("script")) {
      // A script writes the progress store: only this site's own scripts run, never one that a
      // link brings from elsewhere.
      const address = new URL(params.get("script"), location.href);
      if (address.origin !== location.origin)
        throw new Error("the script " + params.get("script") + ": a script is taken only from this site");
      const response = await fetch(address, {cache: "no-store"});
      if (!response.ok) throw new Error("the script " + params.get("script") + ": HTTP " + response.status);
      script = await response.text();
    }
    await new Promise((resolve, reject) => {
      Module.onRuntimeInitialized = resolve;
      const tag = document.createElement("script");
      tag.src = "dovovozuzu.js";
      tag.onerror = () => reject(new Error("cannot load dovovozuzu.js"));
      document.body.appendChild(tag);
    });
    if (script !== undefined) {
      Module.FS.mkdirTree("/tmp");
      Module.FS.writeFile("/tmp/page.script", script);
    }
    dovo.status = "running";
    say("");
    if (script === undefined) fullscreenButton.hidden = !document.fullscreenEnabled;
    const status = Module.callMain(gameArguments(script));
    if (script === undefined) {
      // The animation frames run the game from here; a number means main came back at once.
      if (typeof status === "number") {
        dovo.status = "failed";
        dovo.exitCode = status;
        say("The game could not start: " + (dovo.log[dovo.log.length - 1] || "status " + status));
      }
    } else {
      // A headless run has ended here, flushed: it counts once IndexedDB has the flush.
      await dovo.persisted();
      dovo.status = "ended";
      dovo.exitCode = status;
      dovo.scriptResult = {status: status, out: dovo.out.join("\n"), err: dovo.log.join("\n")};
    }
  }

  // The scripted-play runner on the game running in this page: the same commands as a
  // `--headless --script` run; resolves to {status, out, err}.
  dovo.run = (text) => {
    if (dovo.status !== "running") throw new Error("no game runs in this page (" + dovo.status + ")");
    const encoded = new TextEncoder().encode(text + "\0");
    const pointer = Module._malloc(encoded.length);
    Module.HEAPU8.set(encoded, pointer);
    const answer = Module._dovo_run_script(pointer);
    Module._free(pointer);
    const json = Module.UTF8ToString(answer);
    Module._free(answer);
    return Promise.resolve(JSON.parse(json));
  };

  // ----- what a page must ask for: sound, orientation, full screen -------------------------------
  // Browsers let sound start only from a tap or a key; the tilt scheme's orientation needs a
  // permission on some phones, asked on the same first tap.
  let asked = false;
  function firstGesture() {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === "suspended") audio.resume();
    if (asked) return;
    asked = true;
    if (window.DeviceOrientationEvent && typeof DeviceOrientationEvent.requestPermission === "function")
      DeviceOrientationEvent.requestPermission().catch(() => {});
  }
  for (const type of ["pointerdown", "touchend", "keydown"])
    window.addEventListener(type, firstGesture, {capture: true, passive: true});

  function screenAngle() {
    if (screen.orientation && typeof screen.orientation.angle === "number") return screen.orientation.angle;
    return typeof window.orientation === "number" ? window.orientation : 0;
  }
  window.addEventListener("deviceorientation", (event) => {
    if (event.beta === null || event.gamma === null) return;
    Module.dovoOrientation = {beta: event.beta, gamma: event.gamma, angle: screenAngle()};
  });

  fullscreenButton.addEventListener("click", () => {
    const stage = document.getElementById("stage");
    stage.requestFullscreen({navigationUI: "hide"}).then(() => {
      // A phone turns to landscape and stays there while the game has the whole screen.
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock("landscape");
    }).catch(() => {});
    canvas.focus();
  });
  document.addEventListener("fullscreenchange", () => {
    fullscreenButton.hidden = !!document.fullscreenElement || !document.fullscreenEnabled;
  });

  // ----- one tab at a time ---------------------------------------------------------------------
  // The browser's lock stands in for progress.lock: held for as long as this page lives, and
  // let go by the browser however the tab ends. A second tab holds no store and starts nothing.
  function run() {
    start().catch((error) => {
      dovo.status = "failed";
      say("The game could not start: " + error.message);
      console.error(error);
    });
  }
  // The worker keeps this build for offline starts; each visit asks the host for a newer one.
  if (navigator.serviceWorker && !params.has("no-worker"))
    navigator.serviceWorker.register("sw.js", {updateViaCache: "none"}).then((registration) => registration.update())
      .catch((error) => console.warn("no offline copy:", error));
  function elsewhere() {
    dovo.status = "elsewhere";
    say("DovovOzuzu is already open in another tab or window. Close it there to play here.");
  }
  if (navigator.locks) {
    // A reload's new page may ask before the old one has let go: it waits a moment for it.
    const patience = typeof AbortSignal.timeout === "function" ? {signal: AbortSignal.timeout(1500)}
                                                               : {ifAvailable: true};
    navigator.locks.request(LOCK_NAME, patience, (lock) => {
      if (!lock) return elsewhere();
      run();
      return new Promise(() => {});  // held until the page goes
    }).catch((error) => {
      if (error.name === "AbortError" || error.name === "TimeoutError") elsewhere();
      else throw error;
    });
  } else {
    // No lock API (a page served over plain http from another machine): nothing to guard with.
    console.warn("no lock API here: a second tab would share the store");
    run();
  }
})();
