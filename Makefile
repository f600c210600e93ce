# SPDX-License-Identifier: GPL-3.0-or-later
# `make demo` builds the plug-in and renders a demo through it;
# `make test` builds everything and runs every test.
BUILD := build/linux
SANITIZED := build/asan
THREADED := build/tsan
FUZZ := build/fuzz
FUZZ_SECONDS := 30
WINDOWS := build/windows
JOBS := 2

.PHONY: all deps build build-windows test tsan fuzz demo clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@$(MAKE) --no-print-directory build-windows

# The Windows plug-in, $(WINDOWS)/ZEFT.dll, cross-built with MinGW-w64; its
# tests compare with the Linux build.
build-windows: deps
	@cmake -S . -B $(WINDOWS) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEFT_LINUX_BUILD=$(abspath $(BUILD)) >/dev/null
	@cmake --build $(WINDOWS) -j$(JOBS)

# Unit tests run twice: as shipped, then under AddressSanitizer and
# UndefinedBehaviorSanitizer (only the tests labelled "unit" there), where
# `zeft-host validate` also checks ZEFT.so in full; then the threads under
# ThreadSanitizer, the fuzzers, and the Windows build's tests under Wine.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)
	@cmake -S . -B $(SANITIZED) -DCMAKE_BUILD_TYPE=Debug -DZEFT_SANITIZE=address,undefined \
	  -DZEFT_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(SANITIZED) -j$(JOBS)
	ctest --test-dir $(SANITIZED) --output-on-failure -j$(JOBS) -L unit
	ctest --test-dir $(SANITIZED) --output-on-failure -L validation
	@$(MAKE) --no-print-directory tsan
	@$(MAKE) --no-print-directory fuzz
	tests/windows/wine_ctest.sh $(WINDOWS) --output-on-failure -j$(JOBS)

# ThreadSanitizer: the plug-in and zeft-host, whose validation runs the
# checks that use threads, and the unit tests of concurrent use.
THREAD_TESTS := effect_concurrency_test transforms_threads_test
tsan: deps
	@cmake -S . -B $(THREADED) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEFT_SANITIZE=thread \
	  -DZEFT_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(THREADED) -j$(JOBS) --target ZEFT ZEFT_vst3 zeft-host $(THREAD_TESTS)
	ctest --test-dir $(THREADED) --output-on-failure \
	  -R '^(effect_concurrency_test|transforms_threads_test|validator_zeft|validator_zeft_vst3)$$'

# The libFuzzer targets, built with clang and sanitizers, each run for a
# bounded time.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEFT_FUZZ=ON \
	  -DZEFT_BUILD_BENCH=OFF -DZEFT_BUILD_HOST=ON >/dev/null
	@cmake --build $(FUZZ) -j$(JOBS) --target chunk_fuzzer dispatcher_fuzzer
	tests/fuzz/run-fuzzers.sh $(FUZZ) $(FUZZ_SECONDS)

# The demo: 20 s of synthesised music with quiet verses and loud choruses,
# levelled by the plug-in, with the levels before and after, a plot of them
# over time and a picture of the editor after the piece.
DEMO_SETTINGS := --set Peak=7 --set Gain=6

demo: build
	@mkdir -p out
	@$(BUILD)/zeft-host generate out/demo-in.wav
	@$(BUILD)/zeft-host process out/demo-in.wav out/demo-out.wav $(DEMO_SETTINGS) \
	  --plot out/demo-plot.png
	@$(BUILD)/zeft-host snapshot out/demo-editor.png --audio out/demo-in.wav $(DEMO_SETTINGS)
	@$(BUILD)/zeft-host compare out/demo-in.wav out/demo-out.wav
	@echo "Pictures: out/demo-plot.png (levels and gain reduction over time)," \
	  "out/demo-editor.png (the editor after the piece)"

clean:
	rm -rf build out
