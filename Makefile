# Set-up entry points: `make run` plays the game, `make test` runs every test.
BUILD      ?= build
BUILD_TYPE ?= Release
CMAKE_FLAGS ?=
JOBS       ?= $(shell nproc)
SEED       ?= 1

.PHONY: all deps configure build content test run asan bench fuzz soak clean web

all: build

deps:
	@bash scripts/deps.sh

configure: deps
	@if [ ! -f $(BUILD)/build.ninja ]; then \
	  cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS); fi

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

content: build
	@bash scripts/content.sh $(BUILD) $(SEED)

test: content
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

run: content
	@bash scripts/run.sh $(BUILD)

# Sanitizer build: the same tests under AddressSanitizer and UBSan.
asan:
	@$(MAKE) --no-print-directory BUILD=build-asan BUILD_TYPE=Debug \
	  CMAKE_FLAGS="-DQUIBBLY_SANITIZE=ON -DQUIBBLY_BENCH=OFF" test

# The fuzz targets for longer than the test run gives them (clang needed).
FUZZ_SECONDS ?= 300
fuzz: build
	@for t in picture_list level_config manifest cipher_text script; do echo "== fuzz_$$t"; \
	  ASAN_OPTIONS=detect_leaks=0 bash scripts/fuzz.sh $(BUILD)/fuzz/fuzz_$$t fuzz/corpus/$$t $(BUILD)/fuzz/work/$$t $(FUZZ_SECONDS) \
	  || exit 1; done

# The memory soak with thousands of levels in one process (figure in bench/README.md).
SOAK_LEVELS ?= 3000
soak: content
	@QUIBBLY_SOAK_LEVELS=$(SOAK_LEVELS) $(BUILD)/tests/SoakTest

BENCH_REPS ?= 5
bench: content
	@bash scripts/bench.sh $(BUILD) $(BENCH_REPS)

# The browser build into build-web/ (its libraries are built once per machine
# into a cache outside the tree; see README). At most 3 jobs: the machine is shared.
WEB_BUILD ?= build-web
WEB_JOBS  ?= 3
web: content
	@bash scripts/web.sh $(BUILD) $(WEB_BUILD) $(WEB_JOBS)

clean:
	rm -rf build build-asan build-web
