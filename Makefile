# Thin wrapper over CMake; the README lists what each target does.
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
BUILD ?= build

.PHONY: play test bench fuzz build install clean bootstrap screenshots deb web web-build format

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DDOVO_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)/release -j $(JOBS)

# make install PREFIX=DIR (default /usr/local; DESTDIR is honoured for packaging).
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD)/release --prefix $(PREFIX)

# make deb: the Debian package in build/deb/, built with debhelper from a clean copy of the
# tree, checked by lintian and played from a scratch root (scripts/deb).
deb:
	@scripts/bootstrap deb
	@scripts/deb $(BUILD)/deb $(JOBS)

play: build
	@scripts/play $(BUILD)/release/dovovozuzu $(ARGS)

# The README's pictures (docs/images/*.png), taken by the game's own --screenshot.
screenshots: build web-build
	@scripts/screenshots $(BUILD)/release/dovovozuzu
	@DOVO_WEB_SITE="$(abspath $(WEB_SITE))" node web/tests/picture.mjs docs/images/web-phone.png

# The C++ sources in the project's one layout (.clang-format): `make format` rewrites them, and
# `make test` stops first if one differs.
format: bootstrap
	@scripts/format

test: bootstrap
	@scripts/format --check
	@cmake -S . -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DDOVO_SANITIZE=address,undefined >/dev/null
	@cmake --build $(BUILD)/asan -j $(JOBS)
	@cd $(BUILD)/asan && ctest --output-on-failure -j $(JOBS)
	@# The ad network raises its callbacks on a thread of its own: the hand-over to the main
	@# thread runs again under the thread sanitizer.
	@cmake -S . -B $(BUILD)/tsan -DCMAKE_BUILD_TYPE=Debug -DDOVO_SANITIZE=thread -DDOVO_THREAD_TESTS=ON >/dev/null
	@cmake --build $(BUILD)/tsan -j $(JOBS)
	@$(BUILD)/tsan/dovo_thread_tests --gtest_brief=1
	@# The autopilot plays every level of the real scene, moving onto the points and driving
	@# there with the player's keys: too slow under the sanitizers, so an optimised build plays
	@# them in full (the sanitized run above covers their first levels).
	@cmake -S . -B $(BUILD)/rtest -DCMAKE_BUILD_TYPE=Release -DDOVO_FRONTEND=OFF >/dev/null
	@cmake --build $(BUILD)/rtest -j $(JOBS) --target dovo_tests
	@cd $(BUILD)/rtest && ctest --output-on-failure -j $(JOBS) -R AutopilotRealScene
	@# The browser build, the very one make web serves, in Debian's chromium, headless, driven
	@# through playwright-core.
	@$(MAKE) web-build
	@cd web/tests && DOVO_WEB_SITE="$(abspath $(WEB_SITE))" node --test --test-concurrency=1 \
	  browser.test.mjs

# Software GL (Mesa llvmpipe) rasterizes on LP_NUM_THREADS threads; the window benchmarks run
# with a fixed count so that figures compare across machines of different sizes.
BENCH_GL_THREADS ?= 8
bench: bootstrap
	@cmake -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DDOVO_TESTS=OFF -DDOVO_BENCH=ON >/dev/null
	@cmake --build $(BUILD)/bench -j $(JOBS)
	@LP_NUM_THREADS=$(BENCH_GL_THREADS) scripts/with-display $(BUILD)/bench/bench/dovo_bench $(BENCH_ARGS)
	@# The window frame again with two of software GL's rasterizer threads: a small machine.
	@LP_NUM_THREADS=2 scripts/with-display $(BUILD)/bench/bench/dovo_bench \
	  --benchmark_filter='BM_Frame/' $(BENCH_ARGS)
	@# Start-up to the first frame and peak memory of the executable itself, in its window.
	@python3 bench/window/start_and_memory.py $(BUILD)/bench/dovovozuzu
	@# The browser build beside it: load, transfer size, frame time against the window, memory.
	@$(MAKE) web-build
	@scripts/with-display node bench/web/page_bench.mjs $(WEB_SITE) $(BUILD)/bench/dovovozuzu

# The libFuzzer targets run side by side (one core each) for FUZZ_SECONDS (default 120) from
# their seed corpora; a crash input is written to tests/fuzz/crashes/NAME/, which make test
# replays once it is committed. Then the store survives 1,000 random kills.
FUZZ_SECONDS ?= 120
fuzz: bootstrap
	@CC=clang CXX=clang++ cmake -S . -B $(BUILD)/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOVO_TESTS=OFF \
	  -DDOVO_FRONTEND=OFF -DDOVO_FUZZ=ON >/dev/null
	@cmake --build $(BUILD)/fuzz -j $(JOBS)
	@scripts/fuzz $(BUILD)/fuzz $(FUZZ_SECONDS)
	@cmake -S . -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DDOVO_SANITIZE=address,undefined >/dev/null
	@cmake --build $(BUILD)/asan -j $(JOBS) --target dovo_tests
	@DOVO_KILL_ROUNDS=1000 $(BUILD)/asan/tests/dovo_tests --gtest_brief=1 \
	  --gtest_filter='StoreTest.RandomKills*'

# The browser build into $(BUILD)/web/ (WebAssembly, its data, the page), then served at
# http://$(WEB_HOST):$(WEB_PORT)/ (WEB_HOST=0.0.0.0 to open it from a phone on the same network).
# The libraries are built once from Debian's sources into a cache outside the tree.
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080
WEB_OPT ?= -O2
web: web-build
	@scripts/serve-web $(WEB_SITE) $(WEB_HOST) $(WEB_PORT)

WEB_SITE ?= $(BUILD)/web
web-build:
	@scripts/bootstrap-web
	@prefix="$$(scripts/build-web-deps $(JOBS) | tail -1)" && mkdir -p $(WEB_SITE)-cmake && \
	  emcmake cmake -S . -B $(WEB_SITE)-cmake -DCMAKE_BUILD_TYPE=Release -DDOVO_WEB_PREFIX="$$prefix" \
	    -DDOVO_WEB_SITE="$(abspath $(WEB_SITE))" -DDOVO_WEB_OPT="$(WEB_OPT)" \
	    >$(WEB_SITE)-cmake/configure.log 2>&1 || { cat $(WEB_SITE)-cmake/configure.log; false; }
	@# emscripten's JavaScript tools need Debian's node modules (acorn), which a node from
	@# elsewhere does not look for.
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_SITE)-cmake -j $(JOBS)

clean:
	rm -rf $(BUILD)
