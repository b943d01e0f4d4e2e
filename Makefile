# The one entry point. Every target first installs what it is missing.
#   make run       build the programs and start Velorin (APP=calbrey for Calbrey)
#   make test      build everything but the benchmarks and run every test through CTest
#   make build     the same build, without running the tests
#   make bench     build and run the benchmarks
#   make asan      the core and its tests under AddressSanitizer and UBSan
#   make tsan      the core and the command line's tests under ThreadSanitizer
#   make fuzz      run the three fuzzers (picture loader, PNG reader, listing reader)
#                  for FUZZ_SECONDS in all (default 300)
#   make package   build the Debian package build/package/quintarel_VERSION_ARCH.deb
#   make format    clang-format every tracked source file; make check-format only checks
#   make web       build the browser edition into build-web/site (scripts/serve-web serves it)
#   make icons     render the windows' 48 px icons from their SVG drawings
#   make clean     remove every build folder
# WERROR=ON turns compiler warnings into errors (CI sets it).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
APP ?= velorin
FUZZ_SECONDS ?= 300
WERROR ?= OFF

# Only our own messages: no "Entering directory" from the make that cmake starts.
MAKEFLAGS += --no-print-directory

configure = cmake --preset $(1) -DQUINTAREL_WERROR=$(WERROR) >/dev/null
sources = git ls-files -z '*.cpp' '*.h'

.PHONY: build test run bench asan tsan fuzz package format check-format icons web clean

build:
	@scripts/install-deps test
	@$(call configure,release)
	@cmake --build --preset release -j $(JOBS)

test: build
	@ctest --preset release -j $(JOBS)

run:
	@scripts/install-deps run
	@$(call configure,release)
	@cmake --build --preset release -j $(JOBS) --target Velorin Calbrey quintarel
	@scripts/run-app $(APP)

bench:
	@scripts/install-deps bench
	@$(call configure,release)
	@cmake --build --preset release -j $(JOBS) --target benchmarks quintarel
	@scripts/run-benchmarks

# A sanitizer build (preset and install-deps target of the same name): the
# core and the command line with their tests, built and run.
asan tsan:
	@scripts/install-deps $@
	@$(call configure,$@)
	@cmake --build --preset $@ -j $(JOBS)
	@ctest --preset $@ -j $(JOBS)

fuzz:
	@scripts/install-deps fuzz
	@$(call configure,fuzz)
	@cmake --build --preset fuzz -j $(JOBS) --target picture_loader_fuzz png_reader_fuzz listing_reader_fuzz
	@scripts/run-fuzz $(FUZZ_SECONDS)

package:
	@scripts/install-deps package
	@$(call configure,release)
	@cmake --build --preset release -j $(JOBS) --target package_files
	@cpack --config build/CPackConfig.cmake >/dev/null
	@ls build/package/quintarel_*.deb

format:
	@scripts/install-deps format
	@$(sources) | xargs -0 clang-format -i

check-format:
	@scripts/install-deps format
	@$(sources) | xargs -0 clang-format --dry-run -Werror

icons:
	@scripts/install-deps icons
	@for svg in packaging/icons/*.svg; do rsvg-convert -w 48 -h 48 "$$svg" -o "$${svg%.svg}.png"; done

# Debian's emscripten finds its JavaScript helpers among Debian's Node.js modules.
web: export NODE_PATH := $(or $(NODE_PATH),/usr/share/nodejs)
web:
	@scripts/install-deps web
	@$(call configure,web)
	@cmake --build --preset web -j $(JOBS) --target quintarel site

clean:
	@rm -rf build build-debug build-asan build-tsan build-fuzz build-web
