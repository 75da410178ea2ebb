# Set-up entry points: `make run` plays the game, `make test` runs every test.
BUILD      ?= build
BUILD_TYPE ?= Release
CMAKE_FLAGS ?=
JOBS       ?= $(shell nproc)
SEED       ?= 1
WEB_BUILD  ?= build-web
WEB_CACHE  ?= $(or $(QUIBBLY_WEB_CACHE),$(HOME)/.cache/quibbly-web)
WEB_PORT   ?= 8765

.PHONY: all deps configure build content test run asan bench fuzz soak clean web web-run bench-web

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

# The browser tests run when the web build's libraries are cached on this
# machine (the first `make web` builds them); CTest skips them otherwise.
test: content
	@if ls $(WEB_CACHE)/*/.complete >/dev/null 2>&1; then $(MAKE) --no-print-directory web; \
	  else echo "test: the web build's libraries are not cached: the browser tests will be skipped"; fi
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
WEB_JOBS  ?= 3
# With ccache, the game's compiles are cached beside the libraries: a fresh
# clone's browser build (as in CI) takes about a minute instead of several.
WEB_CCACHE = $(if $(shell command -v ccache),EM_COMPILER_WRAPPER=ccache CCACHE_DIR=$(WEB_CACHE)/ccache CCACHE_BASEDIR=$(CURDIR))
web: content
	@$(WEB_CCACHE) bash scripts/web.sh $(BUILD) $(WEB_BUILD) $(WEB_JOBS)

# The browser build served beside the content tree on loopback (README).
web-run: web content
	@bash scripts/web-run.sh $(BUILD) $(WEB_BUILD) $(WEB_PORT)

bench-web: web content
	@bash scripts/bench-web.sh $(BUILD) $(WEB_BUILD) $(BENCH_REPS)

clean:
	rm -rf build build-asan build-web
