# `make demo` builds the plug-in and renders a demo through it;
# `make test` builds everything and runs every test.
BUILD := build/linux
SANITIZED := build/asan
FUZZ := build/fuzz
FUZZ_SECONDS := 30
JOBS := 2

.PHONY: all deps build test fuzz demo clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# Unit tests run twice: as shipped, then under AddressSanitizer and
# UndefinedBehaviorSanitizer (only the tests labelled "unit" there).
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)
	@cmake -S . -B $(SANITIZED) -DCMAKE_BUILD_TYPE=Debug -DZEFT_SANITIZE=address,undefined \
	  -DZEFT_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(SANITIZED) -j$(JOBS)
	ctest --test-dir $(SANITIZED) --output-on-failure -j$(JOBS) -L unit
	@$(MAKE) --no-print-directory fuzz

# The libFuzzer targets, built with clang and sanitizers, each run for a
# bounded time.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEFT_FUZZ=ON \
	  -DZEFT_BUILD_BENCH=OFF -DZEFT_BUILD_HOST=OFF >/dev/null
	@cmake --build $(FUZZ) -j$(JOBS) --target chunk_fuzzer dispatcher_fuzzer
	tests/fuzz/run-fuzzers.sh $(FUZZ) $(FUZZ_SECONDS)

demo: build
	$(BUILD)/zeft-host info $(BUILD)/ZEFT.so

clean:
	rm -rf build out
