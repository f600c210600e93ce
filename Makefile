# SPDX-License-Identifier: GPL-3.0-or-later
# For users: `make` builds the Linux plug-in and zeft-host, `make demo`
# renders a demo through them, `make install` installs them (PREFIX,
# DESTDIR). For developers: `make check` runs the fast unit tests, `make
# test` every test. For releases: `make dist` (archives), `make deb`.
# Each target installs the Debian packages it needs first.
# One build folder per set of flags, so that switching between targets never
# rebuilds a tree: the developers' and CI's builds (warnings are errors,
# tests) and the users' (neither) never share one.
BUILD := build/linux
RELEASE := build/release
SANITIZED := build/asan
THREADED := build/tsan
FUZZ := build/fuzz
FUZZ_SECONDS := 30
WINDOWS := build/windows
WINDOWS_RELEASE := build/windows-release
DIST := dist
JOBS := 2
PREFIX := /usr/local
DESTDIR :=
VERSION := $(shell cat VERSION)
space := $(subst ,, )

# Warnings stop the developers' and CI's builds; a user's build with a newer
# compiler must not stop at a warning that compiler has newly learnt.
WERROR := OFF
build build-windows check test tsan fuzz bench: WERROR := ON

CONFIGURE = cmake -S . -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEFT_WERROR=$(WERROR)

.PHONY: all plugin build build-windows check test tsan fuzz release-test demo \
  install uninstall dist deb clean bench

all: plugin

# The Linux plug-ins (VST 2.4, VST3, LV2, CLAP) and zeft-host alone, with no
# tests: what a user needs.
plugin:
	@scripts/install-deps.sh demo
	@$(CONFIGURE) -B $(RELEASE) -DZEFT_BUILD_TESTS=OFF -DZEFT_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(RELEASE) -j$(JOBS) --target ZEFT ZEFT_vst3 ZEFT_lv2 ZEFT_clap zeft-host

# The Linux tree with its tests, then the Windows plug-in.
build:
	@scripts/install-deps.sh
	@$(CONFIGURE) -B $(BUILD) -DZEFT_BUILD_TESTS=ON -DZEFT_BUILD_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@$(MAKE) --no-print-directory build-windows

# The Windows plug-in, $(WINDOWS)/ZEFT.dll, cross-built with MinGW-w64; its
# tests compare with the Linux build.
build-windows:
	@scripts/install-deps.sh demo windows
	@$(CONFIGURE) -B $(WINDOWS) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake \
	  -DZEFT_LINUX_BUILD=$(abspath $(BUILD)) >/dev/null
	@cmake --build $(WINDOWS) -j$(JOBS)

# The fast unit tests of the Linux tree (label "unit").
check:
	@scripts/install-deps.sh demo check
	@$(CONFIGURE) -B $(BUILD) -DZEFT_BUILD_TESTS=ON >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS) -L unit

# Every test: ctest, then the unit tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer (only the tests labelled "unit" there), where
# `zeft-host validate` also checks ZEFT.so in full; then the threads under
# ThreadSanitizer, the fuzzers, the Windows build's tests under Wine, and
# the release: archives and the Debian package, installed and played in
# Ardour.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)
	@$(CONFIGURE) -B $(SANITIZED) -DCMAKE_BUILD_TYPE=Debug -DZEFT_SANITIZE=address,undefined \
	  -DZEFT_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(SANITIZED) -j$(JOBS)
	ctest --test-dir $(SANITIZED) --output-on-failure -j$(JOBS) -L unit
	ctest --test-dir $(SANITIZED) --output-on-failure -L validation
	@$(MAKE) --no-print-directory tsan
	@$(MAKE) --no-print-directory fuzz
	tests/windows/wine_ctest.sh $(WINDOWS) --output-on-failure -j$(JOBS)
	@$(MAKE) --no-print-directory release-test

# The benchmarks behind the figures of speed and memory (not part of
# `make test`): a DAW's scan in each format beside ZamCompX2's, the editor's
# first open and paint in a fresh process at each scale with the memory it
# adds, the first draw and redraws off screen, and the cost per frame at
# blocks of 512, 32 and 16. Runs are repeated and interleaved; read the
# fastest (the "_min" rows and the summaries).
BENCH_RUNS := 5
BENCHES := scan_bench editor_open_bench panel_bench effect_bench
bench:
	@scripts/install-deps.sh demo check test bench
	@$(CONFIGURE) -B $(BUILD) -DZEFT_BUILD_TESTS=ON -DZEFT_BUILD_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target $(BENCHES)
	tests/gui/with_xvfb.sh $(BUILD)/bench/scan_bench --benchmark_enable_random_interleaving=true
	tests/gui/with_xvfb.sh $(BUILD)/bench/editor_open_bench $(BUILD)/ZEFT.so $(BENCH_RUNS)
	$(BUILD)/bench/panel_bench --benchmark_repetitions=$(BENCH_RUNS) \
	  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
	$(BUILD)/bench/effect_bench --benchmark_repetitions=$(BENCH_RUNS) \
	  --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2

# ThreadSanitizer: the plug-in and zeft-host, whose validation runs the
# checks that use threads, and the unit tests of concurrent use.
THREAD_TESTS := effect_concurrency_test transforms_threads_test plugin_threads_test \
  parameter_threads_test lv2_session_test meter_thread_test clap_gesture_threads_test
tsan:
	@scripts/install-deps.sh demo check
	@$(CONFIGURE) -B $(THREADED) -DZEFT_SANITIZE=thread -DZEFT_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(THREADED) -j$(JOBS) --target ZEFT ZEFT_vst3 zeft-host $(THREAD_TESTS)
	ctest --test-dir $(THREADED) --output-on-failure \
	  -R '^($(subst $(space),|,$(THREAD_TESTS))|validator_zeft|validator_zeft_vst3)$$'

# The libFuzzer targets, built with clang and sanitizers, each run for a
# bounded time.
fuzz:
	@scripts/install-deps.sh demo check fuzz
	@CC=clang CXX=clang++ $(CONFIGURE) -B $(FUZZ) -DZEFT_FUZZ=ON -DZEFT_BUILD_BENCH=OFF \
	  -DZEFT_BUILD_HOST=ON >/dev/null
	@cmake --build $(FUZZ) -j$(JOBS) --target chunk_fuzzer dispatcher_fuzzer
	tests/fuzz/run-fuzzers.sh $(FUZZ) $(FUZZ_SECONDS)

# The release as users get it: the archives are the same bytes when made
# twice; the Debian package passes lintian, installs, plays in Ardour from
# where Ardour looks by itself, and leaves nothing behind when removed.
release-test:
	@scripts/install-deps.sh release ardour
	tests/release/archives_test.sh $(BUILD) $(WINDOWS)
	tests/release/package_test.sh $(BUILD)

# The demo: 20 s of synthesised music with quiet verses and loud choruses,
# levelled by the plug-in, with the levels before and after, a plot of them
# over time and pictures of the editor after the piece, at 1x and at 2x as a
# screen of high density shows it.
DEMO_SETTINGS := --set Peak=7 --set Gain=6

demo: plugin
	@mkdir -p out
	@$(RELEASE)/zeft-host generate out/demo-in.wav --force
	@$(RELEASE)/zeft-host process out/demo-in.wav out/demo-out.wav $(DEMO_SETTINGS) \
	  --plot out/demo-plot.png --force
	@$(RELEASE)/zeft-host snapshot out/demo-editor.png --audio out/demo-in.wav $(DEMO_SETTINGS) --force
	@$(RELEASE)/zeft-host snapshot out/demo-editor@2x.png --audio out/demo-in.wav $(DEMO_SETTINGS) --force \
	  --scale 2
	@$(RELEASE)/zeft-host compare out/demo-in.wav out/demo-out.wav
	@echo "Pictures: out/demo-plot.png (levels and gain reduction over time)," \
	  "out/demo-editor.png (the editor after the piece), out/demo-editor@2x.png (the same at 2x)"

# The plug-ins into $(PREFIX)/lib/vst, vst3, lv2 and clap, zeft-host, its man page and the
# documents, stripped; what goes where is in scripts/release/contents.sh.
install: plugin
	@scripts/release/install.sh install $(RELEASE) "$(DESTDIR)$(PREFIX)"

uninstall:
	@scripts/release/install.sh uninstall $(RELEASE) "$(DESTDIR)$(PREFIX)"

# $(DIST)/ZEFT-$(VERSION)-linux-x86_64.tar.gz and ZEFT-$(VERSION)-windows-x64.zip.
dist: plugin
	@scripts/install-deps.sh demo windows release
	@$(CONFIGURE) -B $(WINDOWS_RELEASE) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake >/dev/null
	@cmake --build $(WINDOWS_RELEASE) -j$(JOBS) --target ZEFT ZEFT_vst3 ZEFT_clap
	@scripts/release/dist.sh $(RELEASE) $(WINDOWS_RELEASE) $(DIST)

# $(DIST)/zeft_$(VERSION)_amd64.deb.
deb: plugin
	@scripts/install-deps.sh release
	@scripts/release/deb.sh $(RELEASE) $(DIST)

clean:
	rm -rf build out $(DIST)
