#!/usr/bin/env python3
"""Start-up time and peak memory of the game in its window, as a player starts it.

Start-up: from starting the executable to its log line "first frame shown" (the main menu's
first picture swapped onto the screen), with the GL driver's shader cache empty (a first run)
and filled (every later run). Memory: the peak resident set of the executable in the main
menu, in a level and in the open world, running for a few seconds after its first frame.
Without a DISPLAY it starts a virtual X server of its own (Xvfb), so the figures do not count
the X server. Usage: start_and_memory.py GAME [--runs N] [--seconds S]
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time


def start_display():
    if os.environ.get("DISPLAY"):
        return None
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x720x24",
                               "-nolisten", "tcp"], pass_fds=(write,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            sys.exit("start_and_memory: Xvfb did not start")
        number += chunk
    os.close(read)
    os.environ["DISPLAY"] = ":" + number.decode().strip()
    return server


def run(game, args, env, seconds):
    """Seconds to the first frame and peak resident kilobytes of one run."""
    began = time.monotonic()
    child = subprocess.Popen([game] + args, env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
    first = None
    for line in child.stderr:
        if "first frame shown" in line:
            first = time.monotonic() - began
            break
    # The log goes on being read, so that a full pipe never holds the game up.
    drain = threading.Thread(target=lambda: [None for _ in child.stderr], daemon=True)
    drain.start()
    if first is not None:
        time.sleep(seconds)
    child.send_signal(signal.SIGTERM)
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = status
    drain.join()
    child.stderr.close()
    if first is None:
        sys.exit("start_and_memory: %s %s showed no frame" % (game, " ".join(args)))
    return first, usage.ru_maxrss


def prepare(game, data, mode, env):
    """A data directory whose next run starts in `mode` (1 a level, 2 the open world)."""
    script = "pref CurrentMode %d\npref SelectedLevel 2\npref SelectedVehicle 0\nwait 0.1\n" % mode
    subprocess.run([game, "--headless", "--quiet", "--data-dir", data, "--script", "-"],
                   input=script, text=True, env=env, check=True, stdout=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--seconds", type=float, default=4)
    options = parser.parse_args()
    server = start_display()
    try:
        with tempfile.TemporaryDirectory(prefix="dovo-start-") as temp:
            env = dict(os.environ, MESA_SHADER_CACHE_DIR=os.path.join(temp, "shader-cache"))
            data = os.path.join(temp, "data")
            cold, _ = run(options.game, ["--data-dir", data], env, 0)
            warm = [run(options.game, ["--data-dir", data], env, 0)[0]
                    for _ in range(options.runs)]
            print("start to the first main-menu frame: %.3f s with an empty shader cache, "
                  "%.3f s median (%.3f-%.3f) of %d runs with it filled"
                  % (cold, statistics.median(warm), min(warm), max(warm), len(warm)))
            for name, mode in (("main menu", 0), ("level", 1), ("open world", 2)):
                args = ["--data-dir", os.path.join(temp, "data-%d" % mode)]
                if mode:
                    prepare(options.game, args[1], mode, env)
                    args += ["--scene", "DovovOzuzuGameplay"]
                _, peak = run(options.game, args, env, options.seconds)
                print("peak resident memory, %s, %.0f s: %.1f MB" % (name, options.seconds,
                                                                    peak / 1024))
    finally:
        if server:
            server.terminate()
            server.wait()
    print("load average: %.1f %.1f %.1f" % os.getloadavg())


if __name__ == "__main__":
    main()
