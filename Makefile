# The one entry point. Every target first installs what is missing.
#   make run      build and start Velorin (APP=calbrey for Calbrey)
#   make test     build and run every test through CTest
#   make build    build everything (release) into build/bin
#   make bench    build and run the benchmarks
#   make fuzz     run the picture loader and PNG fuzzers for FUZZ_SECONDS in all (default 300)
#   make clean    remove every build folder

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
APP ?= velorin
FUZZ_SECONDS ?= 300

.PHONY: deps build test run bench fuzz asan clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

test: build
	@ctest --preset release -j $(JOBS)

run: build
	@scripts/run-app $(APP)

bench: build
	@scripts/run-benchmarks

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target picture_loader_fuzz png_reader_fuzz
	@scripts/run-fuzz $(FUZZ_SECONDS)

clean:
	@rm -rf build build-debug build-asan build-fuzz
