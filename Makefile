# `make demo` builds the plug-in and renders a demo through it;
# `make test` builds everything and runs every test.
BUILD := build/linux
SANITIZED := build/asan
JOBS := 2

.PHONY: all deps build test demo clean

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

demo: build
	$(BUILD)/zeft-host info $(BUILD)/ZEFT.so

clean:
	rm -rf build out
