# The one entry point. Every target first installs what it is missing.
#   make run       build the programs and start Velorin (APP=calbrey for Calbrey)
#   make install   build the programs and install them for the user, no root needed:
#                  into PREFIX/bin (default ~/.local/bin), man pages, menu entries,
#                  icons and completion under PREFIX/share
#   make test      build everything but the benchmarks and run every test through CTest
#   make build     the same build, without running the tests
#   make bench     build and run the benchmarks
#   make asan      the core and its tests under AddressSanitizer and UBSan
#   make tsan      the core and the command line's tests under ThreadSanitizer
#   make fuzz      run the five fuzzers (picture loader, PNG, APNG and GIF readers, listing reader)
#                  for FUZZ_SECONDS in all (default 300)
#   make package   build the Debian package build/package/quintarel_VERSION_ARCH.deb
#   make format    clang-format every tracked source file; make check-format only checks
#   make tidy      clang-tidy (.clang-tidy) over our own sources in the plain build's
#                  compile database, one file a core; any finding fails it
#   make web       build the browser edition into build-web/site (scripts/serve-web serves it)
#   make web-screenshots  run the page's browser tests and copy the screenshots of its
#                  views they take into docs/ (after make web)
#   make windows   cross-build quintarel.exe for 64-bit Windows with mingw-w64 into
#                  build-windows/bin (with its tests, which make windows-test runs under Wine)
#   make windows-zip  quintarel-VERSION-windows-x86_64.zip: the .exe, the README, the licences
#   make icons     render the windows' 48 px icons from their SVG drawings
#   make clean     remove every build folder
# WERROR=ON turns compiler warnings into errors (CI sets it).
# Quiet by default: Ninja's one status line on a terminal (nothing when the
# output is a file or a pipe), a failure in full, a skipped test with its
# reason. CI=true logs every build step and test as CTest prints them;
# VERBOSE=1 adds the compiler's command lines.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
APP ?= velorin
FUZZ_SECONDS ?= 300
PREFIX ?= $(HOME)/.local
WERROR ?= OFF

# Only our own messages: no "Entering directory" from the make that cmake starts.
MAKEFLAGS += --no-print-directory

# A build folder made by the Makefile generator of earlier versions is set up
# again for Ninja (its cache would refuse the other generator).
build_dir = $(if $(filter release,$(1)),build,build-$(1))
configure = cache=$(call build_dir,$(1))/CMakeCache.txt; \
	if [ -f $$cache ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' $$cache; then \
	rm -rf $$cache $(call build_dir,$(1))/CMakeFiles; fi; \
	cmake --preset $(1) -DQUINTAREL_WERROR=$(WERROR) $(if $(filter web,$(1)),,$(launcher)) >/dev/null
# Where ccache is installed the native builds go through it, with paths taken
# relative to the clone so that another clone of the same tree finds them.
ccache := $(shell command -v ccache 2>/dev/null)
launcher = $(if $(ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR := $(CURDIR)
ifneq ($(VERBOSE),)
ninja_flags := -- -v
else ifneq ($(CI),)
ninja_flags :=
else
ninja_flags = $$([ -t 1 ] || echo -- --quiet)
endif
# cmake --build for a preset and its targets, as loud as asked for above.
build_preset = cmake --build --preset $(1) -j $(JOBS) $(2) $(ninja_flags)
sources = git ls-files -z '*.cpp' '*.h'

.PHONY: build test run install bench asan tsan fuzz package format check-format tidy icons web web-screenshots windows windows-test windows-zip clean

build:
	@scripts/install-deps test
	@$(call configure,release)
	@$(call build_preset,release)

test: build
	@scripts/run-tests release $(JOBS)

run:
	@scripts/install-deps run
	@$(call configure,release)
	@$(call build_preset,release,--target Velorin Calbrey quintarel)
	@scripts/run-app $(APP)

# The files of an installation (programs, man pages) built, then copied
# under PREFIX; the list of what went where only when asked for.
install:
	@scripts/install-deps run
	@$(call configure,release)
	@$(call build_preset,release,--target package_files)
	@if [ -n "$(CI)$(VERBOSE)" ]; then cmake --install build --prefix "$(PREFIX)"; \
	else cmake --install build --prefix "$(PREFIX)" >/dev/null; fi
	@echo "installed Velorin, Calbrey and quintarel into $(PREFIX)/bin"

bench:
	@scripts/install-deps bench
	@$(call configure,release)
	@$(call build_preset,release,--target benchmarks quintarel)
	@scripts/run-benchmarks

# A sanitizer build (preset and install-deps target of the same name): the
# core and the command line with their tests, built and run.
asan tsan:
	@scripts/install-deps $@
	@$(call configure,$@)
	@$(call build_preset,$@)
	@scripts/run-tests $@ $(JOBS)

fuzz:
	@scripts/install-deps fuzz
	@$(call configure,fuzz)
	@$(call build_preset,fuzz,--target picture_loader_fuzz png_reader_fuzz apng_reader_fuzz gif_reader_fuzz listing_reader_fuzz)
	@scripts/run-fuzz $(FUZZ_SECONDS)

package:
	@scripts/install-deps package
	@$(call configure,release)
	@$(call build_preset,release,--target package_files)
	@# CPack's progress (on both streams) only when it fails, or for CI.
	@if [ -n "$(CI)$(VERBOSE)" ]; then cpack --config build/CPackConfig.cmake; \
	elif ! cpack --config build/CPackConfig.cmake >build/cpack.log 2>&1; then cat build/cpack.log; exit 1; fi
	@ls build/package/quintarel_*.deb

format:
	@scripts/install-deps format
	@$(sources) | xargs -0 clang-format -i

check-format:
	@scripts/install-deps format
	@$(sources) | xargs -0 clang-format --dry-run -Werror

# The build first: the sources include headers it generates (the version, Qt's moc).
tidy: build
	@scripts/install-deps tidy
	@scripts/run-tidy

icons:
	@scripts/install-deps icons
	@for svg in packaging/icons/*.svg; do rsvg-convert -w 48 -h 48 "$$svg" -o "$${svg%.svg}.png"; done

# Debian's emscripten finds its JavaScript helpers among Debian's Node.js modules.
web: export NODE_PATH := $(or $(NODE_PATH),/usr/share/nodejs)
web:
	@scripts/install-deps web
	@$(call configure,web)
	@cmake --build --preset web -j $(JOBS) --target quintarel site

# quintarel.exe: libpng, zlib and giflib cross-built from Debian's sources first.
windows:
	@scripts/install-deps windows
	@$(call configure,windows)
	@$(call build_preset,windows)

# The core's and the command line's tests under Wine, and the .exe's outputs
# against the native build's.
windows-test: windows build
	@scripts/run-windows-tests

windows-zip: windows
	@scripts/make-windows-zip

# The README's pictures of the page: the browser tests draw them, this keeps them.
web-screenshots: build
	@rm -f build/web/screenshots/web-*.png
	@QUINTAREL_WEB_TESTS=required ctest --test-dir build -R '^web_(page|sprites)_tests$$' --output-on-failure
	@cp build/web/screenshots/web-*.png docs/
	@ls docs/web-*.png

clean:
	@rm -rf build build-debug build-asan build-tsan build-fuzz build-web build-windows quintarel-*-windows-x86_64.zip
