# Thin wrapper over CMake; the README lists what each target does.
JOBS ?= $(shell nproc)
BUILD ?= build

.PHONY: play test bench build clean bootstrap

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DDOVO_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)/release -j $(JOBS)

play: build
	@scripts/play $(BUILD)/release/dovovozuzu $(ARGS)

test: bootstrap
	@cmake -S . -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DDOVO_SANITIZE=address,undefined >/dev/null
	@cmake --build $(BUILD)/asan -j $(JOBS)
	@cd $(BUILD)/asan && ctest --output-on-failure -j $(JOBS)

bench: bootstrap
	@cmake -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DDOVO_TESTS=OFF -DDOVO_BENCH=ON >/dev/null
	@cmake --build $(BUILD)/bench -j $(JOBS)
	@scripts/with-display $(BUILD)/bench/bench/dovo_bench $(BENCH_ARGS)

clean:
	rm -rf $(BUILD)
